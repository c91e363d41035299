#pragma once

#include <zip.h>

namespace kivorel {

// libzip's functions the archive reader calls. The library, and the crypto library it
// brings, are loaded with the first archive instead of at start-up: the window never
// waits for them.
struct ZipApi {
    decltype(&zip_error_init) error_init;
    decltype(&zip_error_fini) error_fini;
    decltype(&zip_error_strerror) error_strerror;
    decltype(&zip_source_buffer_create) source_buffer_create;
    decltype(&zip_source_free) source_free;
    decltype(&zip_open_from_source) open_from_source;
    decltype(&zip_discard) discard;
    decltype(&zip_get_num_entries) get_num_entries;
    decltype(&zip_set_default_password) set_default_password;
    decltype(&zip_fopen_index) fopen_index;
    decltype(&zip_fread) fread;
    decltype(&zip_fclose) fclose;
    decltype(&zip_strerror) strerror;
    decltype(&zip_file_strerror) file_strerror;
};

namespace zip_library {

// Loads the library once (later calls wait for the first); null when it is missing or
// lacks a function, with the reason in *error.
const ZipApi *load(const char **error = nullptr);

} // namespace zip_library

} // namespace kivorel
