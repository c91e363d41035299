#pragma once

namespace kivorel::shell {

// Fills the page registry once per process: the shell's own pages, then every page
// library's.
void registerPages();

// registerPages, then hands the page libraries' services to the shell: the inline
// search over the catalogue's search and poster cards opening the title page.
// Call once after the application object exists.
void install();

} // namespace kivorel::shell
