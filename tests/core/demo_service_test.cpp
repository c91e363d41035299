/*
 * Checks the demo server behind the network tests: byte ranges, scripted failures, unknown paths,
 * sessions, and whether its sample data agrees with itself. Requests mostly go through the NetTest
 * fixture's get and post, whose result is either an optional answer or an exception. The range
 * test instead uses a bare network manager, to set its own header and see the raw status.
 */
#include "net_fixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace kivorel;
using namespace kivorel::test;

class DemoServiceTest : public NetTest { };

TEST_F(DemoServiceTest, MediaAnswersByteRanges)
{
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(demo().baseUrl() + QStringLiteral("media/sample.txt")));
    request.setRawHeader("Range", "bytes=10-19");
    QNetworkReply *reply = nam.get(request);
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 206);
    // The expected bytes come from the source file and not from the server, so the two are
    // compared independently.
    const QByteArray whole = readFile(QStringLiteral(KIVOREL_SOURCE_DEMO_MEDIA "/sample.txt")).toUtf8();
    // Both ends of a range are included: bytes 10 to 19 are ten bytes, starting at offset 10.
    EXPECT_EQ(reply->readAll(), whole.mid(10, 10));
    reply->deleteLater();
    EXPECT_EQ(lastRequest()["range"], "bytes=10-19");
}

TEST_F(DemoServiceTest, ScriptedAnswersRunOutAfterTheirCount)
{
    // The last argument is how often the scripted answer is given. With 1, the first request gets
    // the 503 and the second the real list.
    ASSERT_TRUE(demo().script("faq", 503, nlohmann::json::object(), 0, QStringLiteral("GET"), 1));
    EXPECT_THROW(get("faq").get(), InternalServerErrorException);
    const auto real = get("faq").get();
    ASSERT_TRUE(real.has_value());
    EXPECT_TRUE(real->json.is_array());
    // Exactly two, so the client did not repeat the failed request by itself.
    EXPECT_EQ(demo().requests().size(), 2u);
}

TEST_F(DemoServiceTest, UnknownPathIsNotFound)
{
    EXPECT_THROW(get("no_such_endpoint").get(), NotFoundEndPointException);
}

TEST_F(DemoServiceTest, EndpointNeedingASessionAcceptsTheCoresSession)
{
    // A refused session comes back as an empty answer, while an unknown path throws.
    EXPECT_FALSE(post("get_user_player_setting", nlohmann::json::object()).get().has_value()); // 401, signed out
    signIn(QStringLiteral("tok-player"));
    const auto answer = post("get_user_player_setting", nlohmann::json::object()).get();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->json["flag"], true);
}

namespace {

// Every object below `j` holding `key`, depth first.
void collect(const nlohmann::json &j, const char *key, std::vector<nlohmann::json> &out)
{
    // An object that is taken is still searched below, so nested matches follow their parent. The
    // copies stay valid after the document is gone.
    if (j.is_object() && j.contains(key))
        out.push_back(j);
    // Numbers, strings and other plain values have no children and end the recursion.
    if (j.is_structured())
        for (const auto &child : j)
            collect(child, key, out);
}

} // namespace

// The demo's data agrees with itself: the people a title names have pages with their
// works, and season names are the bare names the client puts "فصل" before.
TEST_F(DemoServiceTest, TitlesNamePeopleOfThePeopleListAndBareSeasonNames)
{
    // Counted so that the test cannot pass merely because the loops found nothing to check.
    int people = 0, seasons = 0;
    for (int i = 0; i < 8; ++i) {
        // Eight ids from 1234500 to 1234759, in steps of 37.
        const QString id = QString::number(1234500 + i * 37);
        SCOPED_TRACE(id.toStdString());
        const auto title = get(QStringLiteral("single"), {{QStringLiteral("post_id"), id}}).get();
        ASSERT_TRUE(title.has_value());
        std::vector<nlohmann::json> named;
        collect(title->json, "slug", named);
        for (const auto &person : named) {
            const std::string slug = person["slug"].get<std::string>();
            // Other objects have slugs too; searching backwards from position 0 matches at the
            // very start alone.
            if (slug.rfind("person-", 0) != 0)
                continue;
            ++people;
            const auto page =
                get(QStringLiteral("actors"), {{QStringLiteral("actor_slug"), QString::fromStdString(slug)}}).get();
            ASSERT_TRUE(page.has_value());
            EXPECT_EQ(page->json["data"].value("name", std::string()), person["name"]) << slug;
            // Works in either list are enough; the page fails when both are empty.
            EXPECT_FALSE(page->json["posts"].empty() && page->json["series"].empty()) << slug << " has no works";
        }
        const auto links = post(QStringLiteral("getdllinks"), {{"post_id", id.toStdString()}}).get();
        ASSERT_TRUE(links.has_value());
        std::vector<nlohmann::json> groups;
        collect(links->json, "nameseason", groups);
        for (const auto &g : groups) {
            ++seasons;
            // The word may stand later in a name; at the start it would appear twice on screen.
            EXPECT_NE(g["nameseason"].get<std::string>().rfind("فصل", 0), 0u) << g["nameseason"];
        }
    }
    EXPECT_GT(people, 0);
    EXPECT_GT(seasons, 0);
}
