/*
 * Opens libmpv at run time and publishes its functions as one table that the engine code calls
 * through. load() runs open() once per process and makes other callers wait for it;
 * loadInBackground() does the same from a pool thread to save that wait. The table is filled
 * before g_loaded turns true, so whoever sees true may read it without a lock.
 */
#include "playback/engine/mpv_library.h"

#include <QDebug>
#include <QThreadPool>

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>

namespace kivorel::mpv_library {

namespace {

// The major version sits in the upper 16 bits: 0x20003 >> 16 is 2, which names "libmpv.so.2".
constexpr unsigned long kMajor = MPV_CLIENT_API_VERSION >> 16;
// The library's major version follows the client API's major version.
const std::string kFileName = "libmpv.so." + std::to_string(kMajor);

std::once_flag g_once;
std::atomic<bool> g_loaded{false};
std::atomic<bool> g_backgroundStarted{false};
MpvApi g_api{};
// Written only inside open(), and read after call_once has returned, so it needs no lock.
QString g_error;

// Looks up one function and stores it under the slot's own type. The && chain in open() stops at
// the first missing name, so g_error tells which one that was.
template <typename F>
bool resolve(void *library, const char *name, F &slot)
{
    slot = reinterpret_cast<F>(dlsym(library, name));
    if (!slot)
        g_error = QStringLiteral("%1 lacks %2").arg(QString::fromStdString(kFileName), QLatin1String(name));
    return slot != nullptr;
}

void open()
{
    // Never closed: engines and render contexts may live until the process ends.
    void *library = dlopen(kFileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        g_error = QString::fromLocal8Bit(dlerror());
        return;
    }
    // Filled locally, so g_api stays empty unless each function is found and the version fits.
    MpvApi api{};
    const bool complete = resolve(library, "mpv_client_api_version", api.client_api_version)
                          && resolve(library, "mpv_error_string", api.error_string)
                          && resolve(library, "mpv_create", api.create)
                          && resolve(library, "mpv_initialize", api.initialize)
                          && resolve(library, "mpv_terminate_destroy", api.terminate_destroy)
                          && resolve(library, "mpv_set_option_string", api.set_option_string)
                          && resolve(library, "mpv_set_property_string", api.set_property_string)
                          && resolve(library, "mpv_set_property_async", api.set_property_async)
                          && resolve(library, "mpv_command_async", api.command_async)
                          && resolve(library, "mpv_observe_property", api.observe_property)
                          && resolve(library, "mpv_request_log_messages", api.request_log_messages)
                          && resolve(library, "mpv_set_wakeup_callback", api.set_wakeup_callback)
                          && resolve(library, "mpv_wait_event", api.wait_event)
                          && resolve(library, "mpv_render_context_create", api.render_context_create)
                          && resolve(library, "mpv_render_context_set_update_callback",
                                     api.render_context_set_update_callback)
                          && resolve(library, "mpv_render_context_render", api.render_context_render)
                          && resolve(library, "mpv_render_context_free", api.render_context_free);
    if (!complete)
        return;
    // Same major version, and at least the minor one the calls were written for.
    const unsigned long version = api.client_api_version();
    // With equal majors, comparing the whole numbers compares the minors: 2.1 (0x20001) is refused
    // where 2.3 (0x20003) is needed.
    if (version >> 16 != kMajor || version < MPV_CLIENT_API_VERSION) {
        g_error = QStringLiteral("%1 speaks client API %2.%3, %4.%5 is needed")
                      .arg(QString::fromStdString(kFileName))
                      .arg(version >> 16)
                      .arg(version & 0xffff)
                      .arg(kMajor)
                      .arg(MPV_CLIENT_API_VERSION & 0xffff);
        return;
    }
    g_api = api;
    g_loaded = true;
}

} // namespace

const MpvApi *load(QString *error)
{
    // A failed open() also counts as done: later calls do not try again and return the same
    // reason.
    std::call_once(g_once, open);
    if (!g_loaded && error)
        *error = g_error;
    return g_loaded ? &g_api : nullptr;
}

void loadInBackground()
{
    // exchange() lets one caller through, so at most one task is queued however many players are
    // made.
    if (g_loaded || g_backgroundStarted.exchange(true))
        return;
    // The result is dropped here; a failure is kept in g_error for the next load() that asks.
    QThreadPool::globalInstance()->start([] { load(); });
}

bool loaded() { return g_loaded; }

const MpvApi &api()
{
    // Checked in debug builds only; without a successful load() the table holds null pointers.
    Q_ASSERT(g_loaded);
    return g_api;
}

const char *fileName() { return kFileName.c_str(); }

} // namespace kivorel::mpv_library
