// What pages leave behind in the real root window, signed in against the demo service:
// the play page opened from a title page and closed by its back arrow leaves no page,
// state, player, video item, renderer or engine; and every main page, once left alone,
// draws no frame, its looping animations stopped while covered or while nobody uses the
// window. Screenshots go to build/screenshots/.
#include "app_window_fixture.h"
#include "core/state/screens.h"
#include "details/title/details_page_controller.h"
#include "playback/engine/mpv_player.h"
#include "playback/engine/mpv_video_item.h"
#include "playback/play/play_page_state.h"
#include "shell/routes/navigator.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// Shared by both suites: the title page of the first film of the home page's first row.
template <class Suite>
class TitleHand : public test::AppWindow<Suite> {
protected:
    using Base = test::AppWindow<Suite>;
    using Base::item;
    using Base::onWindow;

    static QQuickItem *titlePage()
    {
        const auto screens = Base::screens().state();
        QQuickItem *screen = item(QStringLiteral("screen-%1").arg(screens.back().id));
        return screen ? test::findItem(screen, QStringLiteral("detailsPage")) : nullptr;
    }
    static bool titleReady()
    {
        QQuickItem *page = titlePage();
        auto *controller = page ? page->property("controller").value<details::DetailsPageController *>() : nullptr;
        return controller && controller->ready() && onWindow(test::findItem(page, QStringLiteral("playButton")));
    }
    static QList<QQuickItem *> cards(QQuickItem *in)
    {
        QList<QQuickItem *> out;
        for (QQuickItem *child : in->childItems()) {
            if (child->metaObject()->indexOfProperty("filmCard") >= 0 && onWindow(child))
                out.push_back(child);
            out += cards(child);
        }
        return out;
    }
    static void openFilmTitle()
    {
        ASSERT_TRUE(test::waitUntil(
            [] {
                QQuickItem *row = item(QStringLiteral("rowList-0"));
                return row && !cards(row).isEmpty();
            },
            20s));
        QQuickItem *film = nullptr;
        for (QQuickItem *card : cards(item(QStringLiteral("rowList-0"))))
            if (!film && !card->property("item").toMap().contains(QStringLiteral("season")))
                film = card;
        ASSERT_NE(film, nullptr) << "a film in the first row";
        Base::click(film);
        ASSERT_TRUE(test::waitUntil(titleReady, 15s)) << "one click opens the title";
    }
};

// ------------------------------------------------------------------ the play page let go

class PlayerLetGo : public TitleHand<PlayerLetGo> {
protected:
    static void SetUpTestSuite() { startApp(QStringLiteral("tok-let-go")); }

    static QQuickItem *playPage()
    {
        QQuickItem *nav = item(QStringLiteral("navigator"));
        auto *top = nav ? nav->property("currentItem").value<QQuickItem *>() : nullptr;
        return top && top->objectName() == QLatin1String("playPage") ? top : nullptr;
    }
    // What a closed play page may have left behind; empty when nothing.
    static std::string leftBehind(const QPointer<QQuickItem> &page)
    {
        std::string left;
        const auto note = [&left](int count, const char *what) {
            if (count)
                left += std::to_string(count) + " " + what + " ";
        };
        note(page ? 1 : 0, "play page");
        note(PlayPageState::liveCount(), "page states");
        note(MpvPlayer::liveCount(), "players");
        note(MpvVideoItem::liveCount(), "video items");
        note(MpvVideoItem::liveRenderers(), "renderers");
        note(MpvHandle::liveCount(), "engines");
        return left;
    }
    // The back arrow of the controls, which show when the pointer moves over the video;
    // while the media loads, the loading layer's own way back (it fades in, and may go
    // just as it is reached: then the arrow is taken).
    static void clickBack(QQuickItem *page)
    {
        const auto left = [] { return Navigator::instance().currentRoute() == QLatin1String("/landing"); };
        const auto find = [page](const char *name) { return test::findItem(page, QString::fromLatin1(name)); };
        for (int attempt = 0; attempt < 3 && !left(); ++attempt) {
            QQuickItem *loading = find("loadingLayer");
            if (loading && loading->isVisible()) {
                test::waitUntil([&] { return onWindow(find("loadingBack")) || !loading->isVisible(); }, 5s);
                // The layer may fade out while the pointer aims: then the next turn takes the arrow.
                const auto back = [&]() -> QQuickItem * {
                    QQuickItem *it = find("loadingBack");
                    return onWindow(it) && it->isVisible() ? it : nullptr;
                };
                if (const auto at = test::restingPoint(back, std::nullopt, 3s))
                    QTest::mouseClick(s_window, Qt::LeftButton, {}, *at);
            } else {
                QTest::mouseMove(s_window, QPoint(600, 300));
                QTest::mouseMove(s_window, QPoint(620, 320));
                if (test::waitUntil([&] { return onWindow(find("overlayBack")); }, 5s))
                    click(find("overlayBack"));
            }
            if (HasFatalFailure())
                return;
            test::waitUntil(left, 4s);
        }
        ASSERT_TRUE(left()) << "the back arrow leaves the player";
    }
};

TEST_F(PlayerLetGo, TenPlaysFromTheTitlePageLeaveNothingBehind)
{
    openFilmTitle();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(leftBehind(nullptr), "") << "nothing plays before the first click";
    for (int cycle = 0; cycle < 10; ++cycle) {
        SCOPED_TRACE(cycle);
        click(test::findItem(titlePage(), QStringLiteral("playButton")));
        ASSERT_TRUE(test::waitUntil([] { return playPage() != nullptr; }, 10s));
        QPointer<QQuickItem> page = playPage();
        auto *state = page->property("playState").value<PlayPageState *>();
        ASSERT_TRUE(state);
        // Closed while it loads, then once it plays, in turn.
        if (cycle % 2)
            ASSERT_TRUE(test::waitUntil([&] { return !state->isLoading(); }, 20s));
        EXPECT_EQ(MpvPlayer::liveCount(), 1);
        clickBack(page);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(test::waitUntil([&] { return leftBehind(page).empty(); })) << leftBehind(page);
        ASSERT_TRUE(test::waitUntil(titleReady, 5s)) << "back on the title page";
    }
}

// ------------------------------------------------------------------ pages at rest

class PagesAtRest : public TitleHand<PagesAtRest> {
protected:
    static void SetUpTestSuite() { startApp(QStringLiteral("tok-rest")); }
    void SetUp() override
    {
        m_frames = 0;
        m_sinceFrame.start();
        m_counting = QObject::connect(s_window, &QQuickWindow::frameSwapped, s_window, [this] {
            ++m_frames;
            m_sinceFrame.restart();
        });
    }
    void TearDown() override
    {
        QObject::disconnect(m_counting);
        backToHome();
    }

    // A shown picture still on its way: its arrival draws a frame that is content, not motion.
    static bool pictureLoading(QQuickItem *item)
    {
        if (!item->isVisible())
            return false;
        if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2 /* Image.Loading */)
            return true;
        const auto children = item->childItems();
        return std::any_of(children.begin(), children.end(), pictureLoading);
    }
    static bool answerPending()
    {
        const auto replies = QCoreApplication::instance()->findChildren<QNetworkReply *>();
        return std::any_of(replies.begin(), replies.end(), [](QNetworkReply *r) { return !r->isFinished(); });
    }
    // Waits until the window has drawn nothing for a while (entrances, posters arriving and
    // the animations of a person's last input ending; a frame may take long on a loaded
    // machine), then counts the frames drawn in the next two seconds: a page at rest
    // draws none.
    ::testing::AssertionResult restsAt(const QString &name)
    {
        // A slow machine can pause longer than the quiet below while pictures still come.
        test::waitUntil([] { return !pictureLoading(s_window->contentItem()); }, 40s);
        // Quiet counts only while the event loop turns: a page still being built holds the
        // loop for seconds on a loaded machine, drawing nothing until it is done.
        QElapsedTimer turn;
        turn.start();
        // Nor while an answer or a picture is still on its way: a loaded machine brings a
        // row or a poster seconds apart, and its arrival is content, not motion.
        const auto quiet = [&] {
            if (turn.restart() > 250 || answerPending() || pictureLoading(s_window->contentItem()))
                m_sinceFrame.restart();
            return m_sinceFrame.elapsed() > 1500;
        };
        if (!test::waitUntil(quiet, 40s)) {
            QQuickItem *focused = s_window->activeFocusItem();
            return ::testing::AssertionFailure()
                   << name.toStdString() << " never comes to rest; the keys go to "
                   << (focused
                           ? focused->metaObject()->className() + std::string(" ") + focused->objectName().toStdString()
                           : std::string("nothing"));
        }
        m_frames = 0;
        const bool drew = test::waitUntil([this] { return m_frames > 0; }, 2s);
        shoot(QStringLiteral("rest_") + name + QStringLiteral(".png"));
        if (drew)
            return ::testing::AssertionFailure() << name.toStdString() << " drew a frame while at rest";
        return ::testing::AssertionSuccess();
    }
    // The title page's pulse (a QML animation, a QObject of its own kind).
    static QObject *trailerPulse()
    {
        QQuickItem *page = titlePage();
        return page ? page->findChild<QObject *>(QStringLiteral("trailerPulse")) : nullptr;
    }
    static bool pulsing(QObject *pulse) { return pulse && pulse->property("running").toBool(); }
    static void openFromUserBox()
    {
        const int before = screens().lenghtOfScreens();
        for (int i = 0; i < 5 && screens().lenghtOfScreens() == before; ++i) {
            click(QStringLiteral("userBox"));
            test::waitUntil([&] { return screens().lenghtOfScreens() > before; }, 2s);
        }
        ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("subscriptionGauge"))); }, 15s));
    }

    // A button of the side bar's foot; a click the settling shell missed is repeated.
    static void openFromFoot(const char *kind)
    {
        const int before = screens().lenghtOfScreens();
        for (int i = 0; i < 5 && screens().lenghtOfScreens() == before; ++i) {
            click(QStringLiteral("footButton-") + QLatin1String(kind));
            test::waitUntil([&] { return screens().lenghtOfScreens() > before; }, 2s);
        }
        ASSERT_GT(screens().lenghtOfScreens(), before) << kind;
    }

    int m_frames = 0;
    QElapsedTimer m_sinceFrame;
    QMetaObject::Connection m_counting;
};

TEST_F(PagesAtRest, EveryMainPageLeftAloneDrawsNothing)
{
    struct Case {
        const char *name;
        std::function<void()> open; // from the home page, by clicks
    };
    const std::vector<Case> cases{
        // The history row comes with an answer of its own, which a loaded machine may
        // bring seconds after the rows: that is content arriving, not a page moving.
        {"home",
         [] {
             ASSERT_TRUE(test::waitUntil([] { return item(QStringLiteral("rowList-0")) != nullptr; }, 20s));
             ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("historyCard-0"))); }, 20s));
         }},
        {"title", [] { openFilmTitle(); }},
        {"dashboard", [] { openFromUserBox(); }},
        {"tickets",
         [] {
             openFromUserBox();
             ASSERT_FALSE(HasFatalFailure());
             click(QStringLiteral("newTicketButton"));
             ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("ticketRow0"))); }, 15s));
             ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("chatEntry0"))); }, 15s));
         }},
        {"search",
         [] {
             click(QStringLiteral("searchPill"));
             click(QStringLiteral("searchField"));
             for (const QChar c : QStringLiteral("شب"))
                 QTest::sendKeyEvent(QTest::Click, s_window, Qt::Key_unknown, QString(c), Qt::NoModifier);
             click(QStringLiteral("searchShowMore"));
             ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("searchTitle"))); }, 15s));
         }},
        {"seen",
         [] {
             click(QStringLiteral("sideEntry-SeenPage"));
             ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("seenCard-0"))); }, 15s));
         }},
        // Pages whose looping pictures play while a person uses them.
        {"empty_wishlist",
         [] {
             click(QStringLiteral("sideEntry-WishlistPage"));
             ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("wishlistEmpty"))); }, 15s));
         }},
        {"profile_editor",
         [] {
             openFromFoot("profile");
             ASSERT_FALSE(HasFatalFailure());
             ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("userNameField"))); }, 15s));
         }},
        {"code_signin",
         [] {
             openFromFoot("easy");
             ASSERT_FALSE(HasFatalFailure());
             ASSERT_TRUE(test::waitUntil([] { return onWindow(item(QStringLiteral("qrCode"))); }, 15s));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(restsAt(QString::fromLatin1(c.name)));
        backToHome();
        ASSERT_FALSE(HasFatalFailure());
    }
}

// The trailer button pulses while a person uses the window and its page is on top; a
// page covering the title page stops it, and going back starts it again.
TEST_F(PagesAtRest, TheTrailerPulseRunsOnlyWhileItsPageIsOnTopAndInUse)
{
    openFilmTitle();
    ASSERT_FALSE(HasFatalFailure());
    QPointer<QObject> pulse = trailerPulse();
    ASSERT_TRUE(pulse);
    QTest::mouseMove(s_window, QPoint(500, 400));
    EXPECT_TRUE(test::waitUntil([&] { return pulsing(pulse); }, 2s)) << "in use, it pulses";
    EXPECT_TRUE(restsAt(QStringLiteral("title_left_alone")));
    EXPECT_FALSE(pulsing(pulse)) << "left alone, it stops";

    openFromUserBox();
    ASSERT_FALSE(HasFatalFailure());
    QTest::mouseMove(s_window, QPoint(500, 400));
    ASSERT_TRUE(pulse) << "the covered title page stays built";
    EXPECT_TRUE(test::waitUntil([&] { return !pulsing(pulse); }, 3s)) << "covered, the title page's pulse stops";
    EXPECT_TRUE(restsAt(QStringLiteral("title_covered")));
    click(QStringLiteral("backButton"));
    ASSERT_TRUE(test::waitUntil(titleReady, 5s));
    QTest::mouseMove(s_window, QPoint(520, 420));
    EXPECT_TRUE(test::waitUntil([&] { return pulsing(pulse); }, 3s)) << "uncovered and in use, it pulses again";
}

} // namespace
