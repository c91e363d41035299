#pragma once

#include "catalogue/catalogue.h"

#include <httplib.h>

#include <string>
#include <vector>

// The catalogue filters of a request ("advsgenre", "minadvsimdbrate", "yearsofmin",
// "dubbing", "subtitle", ...) and its order ("sorder"), shared by the search and the
// signed-in user's watch history and wishlist.
namespace demo::listing {

bool filterOk(const demo::catalogue::Title &t, const httplib::Request &req);
// Stable; an order it does not know keeps the list as it is.
void sortHits(std::vector<const demo::catalogue::Title *> &hits, const std::string &order);

} // namespace demo::listing
