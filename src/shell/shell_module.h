#pragma once

namespace kivorel::shell {

// Fills the page registry once per process: the route stack's rows, the screen
// stack's pages, then every page library's own pages (which replace stand-ins).
void registerPages();

// registerPages, then hands the page libraries' services to the shell: the inline
// search over the catalogue's search and poster cards opening the title page.
// Call once after the application object exists.
void install();

} // namespace kivorel::shell
