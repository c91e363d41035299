/*
 * Turns the server's reply to a like or dislike into the changes for a title record, and builds
 * the path of the request. _applyLikeResponse unwraps the reply, takes the first success field and
 * the first status field it finds, and hands them to the normalising helpers. An unreadable body,
 * word or number becomes an empty optional. The record is only read; what changes comes back in a
 * LikeUpdate.
 */
#include "details/title/title_actions.h"

#include "data/repositories/watchlist/seen_init_provider.h"

#include <QString>

#include <charconv>

namespace kivorel::details {

namespace {

// Folds a missing key and a null value into nullptr. The pointer leads into map, so map must
// outlive its use.
const json::Json *present(const json::Json &map, const char *key)
{
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? nullptr : &*it;
}

std::string normalText(const json::Json &value)
{
    return QString::fromStdString(json::textForm(value)).trimmed().toLower().toStdString();
}

std::optional<std::int64_t> wholeNumber(const json::Json &value)
{
    const std::string text = QString::fromStdString(json::textForm(value)).trimmed().toStdString();
    const char *first = text.data();
    const char *last = text.data() + text.size();
    // std::from_chars accepts no leading plus, so it is stepped over: "+12" gives 12.
    if (first != last && *first == '+')
        ++first;
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(first, last, n);
    // The whole text must be one number: "12a", "1.5", a lone "+" and a value beyond 64 bits all
    // give none.
    if (first == last || error != std::errc() || end != last)
        return std::nullopt;
    return n;
}

} // namespace

std::optional<json::Json> _asStringKeyMap(const json::Json *value)
{
    if (!value || !value->is_object())
        return std::nullopt;
    return *value;
}

bool _isLikeRequestSuccess(const json::Json *value)
{
    if (!value || value->is_null())
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    const std::string text = normalText(*value);
    return text == "1" || text == "true" || text == "success" || text == "ok";
}

std::optional<std::string> _tryNormalizeLikeStatus(const json::Json *value)
{
    if (!value || value->is_null())
        return std::string("none");
    // A word in none of the lists, such as "maybe", ends in nullopt, which lets _applyLikeResponse
    // tell it apart from a real "none".
    const std::string text = normalText(*value);
    for (const char *liked : {"liked", "like", "1", "true", "up"})
        if (text == liked)
            return std::string("liked");
    for (const char *disliked : {"disliked", "dislike", "-1", "2", "down"})
        if (text == disliked)
            return std::string("disliked");
    for (const char *none : {"none", "neutral", "0", "false", ""})
        if (text == none)
            return std::string("none");
    return std::nullopt;
}

std::string _normalizeLikeStatus(const json::Json *value) { return _tryNormalizeLikeStatus(value).value_or("none"); }

std::string _normalizeLikeStatus(const std::string &status)
{
    // Wrapped as a JSON value so that the record's status and the reply's go through the same word
    // lists.
    const json::Json value = status;
    return _normalizeLikeStatus(&value);
}

std::optional<LikeUpdate> _applyLikeResponse(const KivorelDetailModel &record, const json::Json &body,
                                             const QString &action)
{
    const auto root = _asStringKeyMap(&body);
    if (!root)
        return std::nullopt;
    // The fields may sit under "data" or at the top. Without an object there, data becomes a copy
    // of root and the lookups below still work.
    const json::Json data = _asStringKeyMap(present(*root, "data")).value_or(*root);
    const std::string current = _normalizeLikeStatus(record.likeStatus);

    const json::Json *successValue = nullptr;
    const std::pair<const json::Json *, const char *> successKeys[] = {{&data, "status"},  {&*root, "status"},
                                                                       {&data, "success"}, {&*root, "success"},
                                                                       {&data, "ok"},      {&*root, "ok"}};
    // The first field present decides, even when it says no: a false "status" in data wins over a
    // true "success" at the top.
    for (const auto &[map, key] : successKeys) {
        if ((successValue = present(*map, key)))
            break;
    }
    const bool success = _isLikeRequestSuccess(successValue);

    const json::Json *statusValue = nullptr;
    const std::pair<const json::Json *, const char *> statusKeys[] =
        {{&data, "like_status"},      {&data, "likeStatus"}, {&data, "user_vote"}, {&*root, "user_vote"},
         {&data, "user_like_status"}, {&data, "reaction"},   {&data, "act"}};
    for (const auto &[map, key] : statusKeys) {
        if ((statusValue = present(*map, key)))
            break;
    }

    LikeUpdate update{record.likeStatus, std::nullopt, std::nullopt};
    if (const auto status = _tryNormalizeLikeStatus(statusValue)) {
        update.likeStatus = *status;
    } else if (success) {
        // Reached when the reply's status word is unknown but the request succeeded. Repeating a
        // choice takes it back: "like" on a liked record gives "none", on a disliked one "liked".
        if (action == QLatin1String("like"))
            update.likeStatus = current == "liked" ? "none" : "liked";
        else
            update.likeStatus = current == "disliked" ? "none" : "disliked";
    }
    if (const json::Json *percent = present(data, "percent_like")) {
        const std::string text = json::textForm(*percent);
        if (!text.empty())
            update.percentLike = text;
    }
    if (const json::Json *count = present(data, "count_total"))
        update.likeDisCount = wholeNumber(*count);
    return update;
}

std::string likePath(const QString &action, const QString &postID)
{
    // The action goes in unencoded, so it must already fit a query.
    return "likeDisLikePost?act=" + action.toStdString() + "&postID=" + encodeUriComponent(postID);
}

} // namespace kivorel::details
