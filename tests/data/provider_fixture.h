#pragma once

#include "net_fixture.h"

#include "catalogue/catalogue.h"
#include "state/provider.h"

#include <QString>

#include <algorithm>

namespace kivorel::test {

// Titles of the demo catalogue the tests use.
inline const QString kFilm = QStringLiteral("1234500");       // subtitled and dubbed
inline const QString kSeries = QStringLiteral("1234537");     // 2 seasons of 7, subtitled and dubbed
inline const QString kLongSeries = QStringLiteral("1234611"); // 4 seasons of 9, subtitled; 12 comments
inline const QString kNineComments = QStringLiteral("1234574");

inline const demo::catalogue::Title &catalogueTitle(const QString &id)
{
    return *demo::catalogue::find(id.toLongLong());
}

// The demo service plus a private state container per test.
class ProviderTest : public NetTest {
protected:
    // How many requests of `path` the demo service received since the test began.
    static int requestsOf(const std::string &path)
    {
        const auto log = demo().requests();
        return int(std::count_if(log.begin(), log.end(), [&](const auto &r) { return r["path"] == path; }));
    }
    // The decoded query or body of the last request of `path`.
    static nlohmann::json lastOf(const std::string &path)
    {
        const auto log = demo().requests();
        for (auto it = log.rbegin(); it != log.rend(); ++it) {
            if ((*it)["path"] == path)
                return *it;
        }
        return {};
    }

    state::ProviderContainer c;
};

// A comment as the service sends it.
inline nlohmann::json commentJson(int id, nlohmann::json replies = nlohmann::json::array())
{
    return {{"commentID", std::to_string(id)}, {"comment_author", "مریم"}, {"comment_content", "عالی بود"},
            {"comment_date", "1403/02/12"}, {"comment_like", 3}, {"comment_dislike", 0}, {"VideoRate", 8},
            {"spoil", "0"}, {"replayname", ""}, {"comment_parent", 0}, {"replies", std::move(replies)}};
}

inline nlohmann::json commentPage(int count, int firstId = 1)
{
    auto page = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        page.push_back(commentJson(firstId + i));
    return page;
}

} // namespace kivorel::test
