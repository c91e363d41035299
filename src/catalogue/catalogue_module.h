#pragma once

namespace kivorel::catalogue {

// Hands the catalogue's services to the shell (the inline search backend). Call once
// after the application object exists.
void install();

} // namespace kivorel::catalogue
