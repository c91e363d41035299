#pragma once

#include "net_fixture.h"

#include "catalogue/catalogue.h"
#include "core/state/provider.h"

#include <QString>

#include <algorithm>

namespace kivorel::test {

// A comment as the service sends it.
inline nlohmann::json commentJson(int id, nlohmann::json replies = nlohmann::json::array())
{
    return {{"commentID", std::to_string(id)},
            {"comment_author", "مریم"},
            {"comment_content", "عالی بود"},
            {"comment_date", "1403/02/12"},
            {"comment_like", 3},
            {"comment_dislike", 0},
            {"VideoRate", 8},
            {"spoil", "0"},
            {"replayname", ""},
            {"comment_parent", 0},
            {"replies", std::move(replies)}};
}

inline nlohmann::json commentPage(int count, int firstId = 1)
{
    auto page = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        page.push_back(commentJson(firstId + i));
    return page;
}

// A private state container per test over either network.
template <class Net>
class ProviderTestOn : public Net {
protected:
    // How many requests of `path` were received since the test began.
    int requestsOf(const std::string &path) const
    {
        const auto log = this->requests();
        return int(std::count_if(log.begin(), log.end(), [&](const auto &r) { return r["path"] == path; }));
    }
    // The decoded query or body of the last request of `path`.
    nlohmann::json lastOf(const std::string &path) const
    {
        const auto log = this->requests();
        for (auto it = log.rbegin(); it != log.rend(); ++it) {
            if ((*it)["path"] == path)
                return *it;
        }
        return {};
    }

    state::ProviderContainer c;
};

// The titles of the fixtures under tests/data/records.
inline const QString kFilm = QStringLiteral("4512");
inline const QString kSeries = QStringLiteral("7001");

// Canned answers in process: the title, streaming, download-link, question and plan
// fixtures stand behind their paths; a test scripts what it needs on top.
class ProviderTest : public ProviderTestOn<FakeNetTest> {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        const auto byId = [](const QString &kind, bool inBody) {
            return [kind, inBody](const nlohmann::json &request) {
                std::string id;
                if (inBody) {
                    const auto body = nlohmann::json::parse(request["body"].get<std::string>(), nullptr, false);
                    id = body.is_object() ? body.value("post_id", std::string()) : std::string();
                } else {
                    id = request["params"].value("post_id", std::string());
                }
                const QString file = QString::fromStdString(id) == kSeries ? QStringLiteral("series.json")
                                                                           : QStringLiteral("film.json");
                return FakeNetwork::fileAnswer(testData(QStringLiteral("records/%1/%2").arg(kind, file)));
            };
        };
        net().serve(QStringLiteral("single"), byId(QStringLiteral("title"), false));
        net().serve(QStringLiteral("getonlineplay"), byId(QStringLiteral("online_play"), true));
        net().serveFile(QStringLiteral("getdllinks"), testData(QStringLiteral("records/dllinks/series.json")));
        net().serveFile(QStringLiteral("faq"), testData(QStringLiteral("records/faq/list.json")));
        net().serveFile(QStringLiteral("buyPlans"), testData(QStringLiteral("records/plans/catalogue.json")));
        net().serve(QStringLiteral("comments"),
                    [](const nlohmann::json &) { return FakeNetwork::jsonAnswer(200, commentPage(5)); });
    }
};

// Titles of the demo catalogue, for the tests of what the demo service serves.
inline const QString kDemoFilm = QStringLiteral("1234500"); // subtitled and dubbed
inline const QString kDemoSeries = QStringLiteral("1234537"); // 2 seasons of 7, subtitled and dubbed
inline const QString kLongSeries = QStringLiteral("1234611"); // 4 seasons of 9, subtitled; 12 comments
inline const QString kNineComments = QStringLiteral("1234574");

inline const demo::catalogue::Title &catalogueTitle(const QString &id)
{
    return *demo::catalogue::find(id.toLongLong());
}

// The demo service, for the tests of its catalogue and media.
class DemoProviderTest : public ProviderTestOn<NetTest> { };

} // namespace kivorel::test
