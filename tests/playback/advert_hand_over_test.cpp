// The play page's pre-roll advert without a window: asked for once, shown when active,
// handed over once, and dropped when the page closed before it came.
#include "playback/play/advert_hand_over.h"

#include "await_task.h"
#include "net_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::test;
using Json = nlohmann::json;

namespace {

// An entry can show when its status is 1 and its type fits the page; a skip of 1 makes it
// skippable.
Json adEntry(const char *name, int status, int skip, const char *type = "all")
{
    return {{"id", 1},     {"name", name}, {"status", status}, {"skip", skip}, {"video", "http://kivorel.fake/ad.mp4"},
            {"type", type}};
}

class AdvertHandOverTest : public FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        signIn(QStringLiteral("tok"));
    }
    int asked() const { return int(m_net.requestsOf("ads").size()); }
};

TEST_F(AdvertHandOverTest, AnActiveAdvertShowsAndHandsOverOnce)
{
    // The inactive entry comes first, so the test fails if the first element is simply taken. The
    // name checked below must be that of the second one.
    net().script(QStringLiteral("ads"), 200, Json::array({adEntry("off", 0, 1), adEntry("تبلیغ", 1, 1, "series")}));
    AdvertHandOver ad;
    QSignalSpy handed(&ad, &AdvertHandOver::handedOver);
    ASSERT_TRUE(awaitTask(ad.check(QStringLiteral("77"), QStringLiteral("series"))).done);
    EXPECT_EQ(m_net.requestsOf("ads").at(0)["params"]["post_id"], "77");
    ASSERT_TRUE(ad.showing());
    EXPECT_EQ(ad.name(), QStringLiteral("تبلیغ"));
    EXPECT_TRUE(ad.skippable());
    EXPECT_EQ(ad.video(), QUrl(QStringLiteral("http://kivorel.fake/ad.mp4")));

    ASSERT_TRUE(awaitTask(ad.check(QStringLiteral("77"), QStringLiteral("series"))).done);
    EXPECT_EQ(asked(), 1) << "once per page";

    // Skipping and completing both end the advert. The first call emits handedOver and the second
    // must find nothing left to hand over, or the main video would be started twice.
    ad.onAdSkip();
    ad.onAdComplete(); // the overlay may report its end as it goes
    EXPECT_FALSE(ad.showing());
    EXPECT_EQ(handed.size(), 1) << "the main video is played once";
}

TEST_F(AdvertHandOverTest, NothingShowsForNoActiveAdvertOrAPageClosedMeanwhile)
{
    struct Case {
        const char *name;
        Json answer;
        bool release;
    };
    // Each row keeps the advert hidden for another reason: status 0, a type that does not fit the
    // movie page, an answer of the wrong shape, or a release before the answer.
    const Case cases[] = {
        {"inactive", Json::array({adEntry("off", 0, 0)}), false},
        {"another kind", Json::array({adEntry("series only", 1, 0, "series")}), false},
        {"not a list", Json::object(), false},
        {"page closed before the answer", Json::array({adEntry("late", 1, 0)}), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeNetwork::Answer answer = FakeNetwork::jsonAnswer(200, c.answer, 50);
        answer.times = 1;
        net().answer(QStringLiteral("ads"), answer);
        AdvertHandOver ad;
        QSignalSpy changed(&ad, &AdvertHandOver::changed);
        // The check is started here without waiting for its end, so that release() can come
        // between the request and its answer.
        auto outcome = follow(ad.check(QStringLiteral("5"), QStringLiteral("movie")));
        if (c.release)
            ad.release();
        ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
        EXPECT_FALSE(ad.showing());
        // Finding no advert still counts as checked. No changed signal is due, since showing() was
        // false before and stays so.
        EXPECT_TRUE(ad.checked());
        EXPECT_EQ(changed.size(), 0);
    }
}

} // namespace
