/*
 * Holds one process-wide pointer, null until install(), which takes no ownership of it.
 */
#include "core/state/shell_downloads.h"

namespace kivorel {

namespace {
ShellDownloads *g_downloads = nullptr;
}

void ShellDownloads::install(ShellDownloads *downloads) { g_downloads = downloads; }

ShellDownloads *ShellDownloads::installed() { return g_downloads; }

} // namespace kivorel
