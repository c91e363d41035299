/*
 * Binds libzip at run time on the first call of load and then hands the same function table to
 * every caller. The outcome is kept in globals that are written only inside the call_once, so they
 * can be read without a lock afterwards. A failed attempt is kept as well: later calls report the
 * same reason and do not try again.
 */
#include "shell/bootstrap/zip_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace kivorel::zip_library {

namespace {

std::once_flag g_zipOnce;
ZipApi g_zipApi{};
bool g_zipLoaded = false;
std::string g_zipError;

template <typename F>
bool resolveZip(void *library, const char *name, F &slot)
{
    slot = reinterpret_cast<F>(dlsym(library, name));
    if (!slot)
        g_zipError = std::string(KIVOREL_LIBZIP_FILE " lacks ") + name;
    return slot != nullptr;
}

void openZip()
{
    // Never closed: it is small, and an archive may be read again on a retry.
    void *library = dlopen(KIVOREL_LIBZIP_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror may return null, and its text can be overwritten by a later call, so it is
        // copied into the global string.
        const char *why = dlerror();
        g_zipError = why ? why : "cannot load " KIVOREL_LIBZIP_FILE;
        return;
    }
    ZipApi api{};
    // The chain stops at the first missing function, so g_zipError names that one. The local table
    // is published only when complete.
    g_zipLoaded = resolveZip(library, "zip_error_init", api.error_init)
                  && resolveZip(library, "zip_error_fini", api.error_fini)
                  && resolveZip(library, "zip_error_strerror", api.error_strerror)
                  && resolveZip(library, "zip_source_buffer_create", api.source_buffer_create)
                  && resolveZip(library, "zip_source_free", api.source_free)
                  && resolveZip(library, "zip_open_from_source", api.open_from_source)
                  && resolveZip(library, "zip_discard", api.discard)
                  && resolveZip(library, "zip_get_num_entries", api.get_num_entries)
                  && resolveZip(library, "zip_set_default_password", api.set_default_password)
                  && resolveZip(library, "zip_fopen_index", api.fopen_index)
                  && resolveZip(library, "zip_fread", api.fread) && resolveZip(library, "zip_fclose", api.fclose)
                  && resolveZip(library, "zip_strerror", api.strerror)
                  && resolveZip(library, "zip_file_strerror", api.file_strerror);
    if (g_zipLoaded)
        g_zipApi = api;
}

} // namespace

const ZipApi *load(const char **error)
{
    std::call_once(g_zipOnce, openZip);
    // The pointer stays valid because the string is not changed after the one attempt.
    if (!g_zipLoaded && error)
        *error = g_zipError.c_str();
    return g_zipLoaded ? &g_zipApi : nullptr;
}

} // namespace kivorel::zip_library
