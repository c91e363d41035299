#pragma once

namespace kivorel::data {

// Teaches the page registry the records pages take as arguments (a title, a plan,
// a list of gateways). Each page library that takes one calls it at install.
void install();

} // namespace kivorel::data
