/*
 * Keeps title votes, wishlists and comment votes in three in-memory maps guarded by one mutex.
 * Each public function holds the lock for its whole read or change, and the two that give comment
 * counts share a helper that expects it to be held. Base counts come from the caller, so only the
 * users' own votes are stored here.
 */
#include "user_marks.h"

#include "demo_service.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace demo::marks {

namespace {
std::mutex g_marksMutex;
std::map<std::pair<long long, long long>, std::string> g_votes; // (user, post) -> status
std::map<long long, std::vector<long long>> g_wishlists; // user -> posts
std::map<std::pair<long long, std::string>, bool> g_commentVotes; // (user, comment) -> like?

// The mutex is not recursive, so this must not lock it again. The map is ordered by user first,
// which is why a comment's votes need a full scan: base 10 and 2 with one stored like and one
// dislike give 11 and 3.
std::pair<long long, long long> commentCountsLocked(const std::string &id, long long like, long long dislike)
{
    for (const auto &[key, isLike] : g_commentVotes) {
        if (key.second != id)
            continue;
        (isLike ? like : dislike) += 1;
    }
    return {like, dislike};
}
} // namespace

std::string likeStatus(long long user, long long postId)
{
    std::lock_guard lock(g_marksMutex);
    const auto it = g_votes.find({user, postId});
    return it == g_votes.end() ? "none" : it->second;
}

std::string vote(long long user, long long postId, const std::string &act)
{
    std::lock_guard lock(g_marksMutex);
    const std::string wanted = act == "dislike" ? "disliked" : "liked";
    // A first vote creates an empty status, which equals neither word and so becomes the wanted
    // one. "like" twice gives "liked", then "none"; "dislike" after "liked" gives "disliked".
    auto &status = g_votes[{user, postId}];
    status = status == wanted ? "none" : wanted;
    return status;
}

std::pair<long long, long long> votesOn(long long postId)
{
    std::lock_guard lock(g_marksMutex);
    long long likes = 0, dislikes = 0;
    for (const auto &[key, status] : g_votes) {
        if (key.second != postId)
            continue;
        // A comparison adds 1 or 0, so a withdrawn vote, kept as "none", counts for neither side.
        likes += status == "liked";
        dislikes += status == "disliked";
    }
    return {likes, dislikes};
}

bool inWishlist(long long user, long long postId)
{
    std::lock_guard lock(g_marksMutex);
    const auto &list = g_wishlists[user];
    return std::find(list.begin(), list.end(), postId) != list.end();
}

bool toggleWishlist(long long user, long long postId)
{
    std::lock_guard lock(g_marksMutex);
    auto &list = g_wishlists[user];
    const auto it = std::find(list.begin(), list.end(), postId);
    if (it != list.end()) {
        list.erase(it);
        return false;
    }
    list.insert(list.begin(), postId);
    return true;
}

std::vector<long long> wishlist(long long user)
{
    std::lock_guard lock(g_marksMutex);
    return g_wishlists[user];
}

void setWishlist(long long user, std::vector<long long> postIds)
{
    std::lock_guard lock(g_marksMutex);
    g_wishlists[user] = std::move(postIds);
}

bool removeFromWishlist(long long user, long long postId)
{
    std::lock_guard lock(g_marksMutex);
    return std::erase(g_wishlists[user], postId) > 0;
}

std::pair<long long, long long> voteComment(long long user, const std::string &commentId, bool like, long long baseLike,
                                            long long baseDislike)
{
    std::lock_guard lock(g_marksMutex);
    const auto key = std::make_pair(user, commentId);
    const auto it = g_commentVotes.find(key);
    if (it != g_commentVotes.end() && it->second == like)
        g_commentVotes.erase(it);
    else
        g_commentVotes[key] = like;
    // Counted under the same lock as the change, so the answer includes this vote and no later
    // one.
    return commentCountsLocked(commentId, baseLike, baseDislike);
}

std::pair<long long, long long> commentCounts(const std::string &commentId, long long baseLike, long long baseDislike)
{
    std::lock_guard lock(g_marksMutex);
    return commentCountsLocked(commentId, baseLike, baseDislike);
}

void reset()
{
    std::lock_guard lock(g_marksMutex);
    g_votes.clear();
    g_wishlists.clear();
    g_commentVotes.clear();
}

} // namespace demo::marks

// Every reset forgets what the users marked.
KIVOREL_DEMO_FEATURE(user_marks)
{
    service.onReset([] { demo::marks::reset(); });
}
