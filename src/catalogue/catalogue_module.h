#pragma once

namespace kivorel::catalogue {

// Registers the catalogue's pages in the page registry (the shell calls it once).
void install();

} // namespace kivorel::catalogue
