#pragma once

namespace kivorel::details {

// Registers the title page and the seasons and episodes pages (the shell calls it once).
void install();

} // namespace kivorel::details
