#include "net_fixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace kivorel;
using namespace kivorel::test;

class DemoServiceTest : public NetTest {};

TEST_F(DemoServiceTest, MediaAnswersByteRanges)
{
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(demo().baseUrl() + QStringLiteral("media/sample.txt")));
    request.setRawHeader("Range", "bytes=10-19");
    QNetworkReply *reply = nam.get(request);
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 206);
    const QByteArray whole = readFile(QStringLiteral(KIVOREL_SOURCE_DEMO_MEDIA "/sample.txt")).toUtf8();
    EXPECT_EQ(reply->readAll(), whole.mid(10, 10));
    reply->deleteLater();
    EXPECT_EQ(lastRequest()["range"], "bytes=10-19");
}

TEST_F(DemoServiceTest, ScriptedAnswersRunOutAfterTheirCount)
{
    ASSERT_TRUE(demo().script("faq", 503, nlohmann::json::object(), 0, QStringLiteral("GET"), 1));
    EXPECT_THROW(get("faq").get(), InternalServerErrorException);
    const auto real = get("faq").get();
    ASSERT_TRUE(real.has_value());
    EXPECT_TRUE(real->json.is_array());
    EXPECT_EQ(demo().requests().size(), 2u);
}

TEST_F(DemoServiceTest, UnknownPathIsNotFound)
{
    EXPECT_THROW(get("no_such_endpoint").get(), NotFoundEndPointException);
}

TEST_F(DemoServiceTest, EndpointNeedingASessionAcceptsTheCoresSession)
{
    EXPECT_FALSE(post("get_user_player_setting", nlohmann::json::object()).get().has_value()); // 401, signed out
    signIn(QStringLiteral("tok-player"));
    const auto answer = post("get_user_player_setting", nlohmann::json::object()).get();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->json["flag"], true);
}
