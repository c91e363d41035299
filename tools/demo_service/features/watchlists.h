#pragma once

// The users' watch lists of the demo: the archive of published lists, the lists each
// user saved, and the lists each user owns and edits. Kept per run until a reset.

#include "demo_service.h"

namespace demo::watchlists {

// "PrivateWatchListv2" with "action=lists": one page of the lists the user saved.
void savedLists(DemoService &service, const httplib::Request &req, httplib::Response &res);
// How many lists the user owns ("count_watchlist" of "user").
long long ownCount(long long user);
// The user saves the first `count` lists of the archive (tests and the demo's seed).
void saveArchiveLists(long long user, int count);

} // namespace demo::watchlists
