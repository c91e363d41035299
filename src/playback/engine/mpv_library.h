#pragma once

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <QString>

namespace kivorel {

// libmpv's functions this program calls. The library and the ~230 libraries it
// brings are loaded when the first player is made, not at start-up, so the window
// never waits for them.
struct MpvApi {
    decltype(&mpv_client_api_version) client_api_version;
    decltype(&mpv_error_string) error_string;
    decltype(&mpv_create) create;
    decltype(&mpv_initialize) initialize;
    decltype(&mpv_terminate_destroy) terminate_destroy;
    decltype(&mpv_set_option_string) set_option_string;
    decltype(&mpv_set_property_string) set_property_string;
    decltype(&mpv_set_property_async) set_property_async;
    decltype(&mpv_command_async) command_async;
    decltype(&mpv_observe_property) observe_property;
    decltype(&mpv_request_log_messages) request_log_messages;
    decltype(&mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&mpv_wait_event) wait_event;
    decltype(&mpv_render_context_create) render_context_create;
    decltype(&mpv_render_context_set_update_callback) render_context_set_update_callback;
    decltype(&mpv_render_context_render) render_context_render;
    decltype(&mpv_render_context_free) render_context_free;
};

namespace mpv_library {

// Loads the library once (later calls wait for the first); null when it is missing
// or too old, with the reason in *error.
const MpvApi *load(QString *error = nullptr);
// Starts the load on a worker thread, so a page that will play soon finds it ready.
void loadInBackground();
// The library is in this process (loaded by load()).
bool loaded();
// The loaded functions: only once load() succeeded, as it has wherever an engine exists.
const MpvApi &api();
// What load() opens, e.g. "libmpv.so.2".
const char *fileName();

} // namespace mpv_library

inline const MpvApi &mpvApi() { return mpv_library::api(); }

} // namespace kivorel
