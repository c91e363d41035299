#pragma once

namespace kivorel::account {

// Registers the account pages (the shell calls it once).
void install();

} // namespace kivorel::account
