#pragma once

namespace kivorel::playback {

// Registers the playback pages in the page registry (the shell calls it once).
void install();

} // namespace kivorel::playback
