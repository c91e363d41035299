#pragma once

// What a signed-in user has marked on titles and comments: the vote on a title, the
// wishlist and the votes on comments. Kept per user until /__control/reset.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace demo::marks {

// "liked", "disliked" or "none".
std::string likeStatus(long long user, long long postId);
// Sets the vote for "like" or "dislike": the same vote again takes it back. Gives the new status.
std::string vote(long long user, long long postId, const std::string &act);
// How many users' votes the title's base counts gain from the stored votes: (likes, dislikes).
std::pair<long long, long long> votesOn(long long postId);

bool inWishlist(long long user, long long postId);
// Puts the title in or takes it out; gives whether it is in afterwards.
bool toggleWishlist(long long user, long long postId);
// The user's wishlist, the latest addition first.
std::vector<long long> wishlist(long long user);
// Replaces the user's wishlist (a title may stand in it twice, as the service sometimes lists one).
void setWishlist(long long user, std::vector<long long> postIds);
// Takes every entry of the title out; false when it was not there.
bool removeFromWishlist(long long user, long long postId);

// A comment's counts after the users' votes: base plus stored votes. A second vote of the
// same kind by the same user takes it back; a vote of the other kind replaces it.
std::pair<long long, long long> voteComment(long long user, const std::string &commentId, bool like, long long baseLike,
                                            long long baseDislike);
std::pair<long long, long long> commentCounts(const std::string &commentId, long long baseLike, long long baseDislike);

void reset();

} // namespace demo::marks
