// Screens for people to look at: every page of the registry opened by its route name in
// the real root window at 1366×768, signed in and filled from the demo service, saved as
// <build>/screenshots/pages/<route>.png. A page that warns or never settles fails.
#include "app_window_fixture.h"
#include "core/pages/page_registry.h"
#include "core/state/screens.h"
#include "demo_shell_fixture.h"
#include "page_arguments.h"

#include <QDir>
#include <QQuickItem>
#include <gtest/gtest.h>

#include <functional>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

class PageScreens : public test::AppWindow<PageScreens> {
protected:
    static void SetUpTestSuite()
    {
        startApp(QStringLiteral("tok-screens"));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        s_window->resize(1366, 768);
        ASSERT_TRUE(test::waitUntil([] { return s_window->width() == 1366 && s_window->height() == 768; }));
    }

    // A page at rest: nothing on it still loading, and its place on the window still.
    static bool busy(QQuickItem *it)
    {
        if (!it || !it->isVisible())
            return false;
        if (QByteArray(it->metaObject()->className()).startsWith("LoadingPlaceholder"))
            return true;
        for (QQuickItem *child : it->childItems())
            if (busy(child))
                return true;
        return false;
    }
    static QQuickItem *topScreen()
    {
        QQuickItem *stack = item(QStringLiteral("LandingPageStorageKey"));
        if (!stack)
            return nullptr;
        QQuickItem *top = nullptr;
        for (QQuickItem *child : stack->childItems())
            if (child->isVisible())
                top = child;
        return top;
    }
    // A demo title's post id read off the home page's cards.
    static QString postIdOf(const QString &cardName)
    {
        QQuickItem *card = nullptr;
        test::waitUntil([&] { return (card = item(cardName)) != nullptr; }, 15s);
        if (!card)
            return {};
        const QVariant id = card->property("postID");
        return id.isValid() ? id.toString() : card->property("item").toMap().value(QStringLiteral("postID")).toString();
    }
};

} // namespace

TEST_F(PageScreens, EveryRegisteredPageFromTheDemo)
{
    const QString dir = QStringLiteral(KIVOREL_BINARY_DIR "/screenshots/pages/");
    QDir().mkpath(dir);
    const QString film = postIdOf(QStringLiteral("rowCard-0"));
    const QString series = postIdOf(QStringLiteral("historyCard-0"));
    ASSERT_FALSE(film.isEmpty());
    ASSERT_FALSE(series.isEmpty());

    // What a route needs to show the demo's content; the rest take their defaults.
    const QVariantMap title{{QStringLiteral("postID"), film}, {QStringLiteral("isLoggedIn"), true}};
    const QMap<QString, QVariantMap> arguments{
        {QStringLiteral("SearchPage"), {{QStringLiteral("text"), QStringLiteral("شب")}}},
        {QStringLiteral("/query"), {{QStringLiteral("title"), QStringLiteral("جدیدترین فیلم ها")}}},
        {QStringLiteral("/genre-details"),
         {{QStringLiteral("genreSlug"), QStringLiteral("drama")},
          {QStringLiteral("genreCategory"), QStringLiteral("movies")}}},
        {QStringLiteral("ActorPage"),
         {{QStringLiteral("slug"), QStringLiteral("1")}, {QStringLiteral("role"), QStringLiteral("actor")}}},
        {QStringLiteral("/bests"), {{QStringLiteral("action"), QStringLiteral("topmovies")}}},
        {QStringLiteral("/detail"), title},
        {QStringLiteral("/comments"), title},
        {QStringLiteral("DownloadPage"), {{QStringLiteral("postID"), film}}},
        {QStringLiteral("/seasons"), {{QStringLiteral("postID"), series}}},
        {QStringLiteral("/episodes"),
         {{QStringLiteral("postID"), series}, {QStringLiteral("seasonIndex"), QStringLiteral("0")}}},
    };
    // The window routes the shell hands over whole (start-up, the shell itself, the two
    // players) are not screens; the shell is pictured with its home screen.
    const QStringList whole{QStringLiteral("/"), QStringLiteral("/landing"), QStringLiteral("/player"),
                            QStringLiteral("/trailer")};
    shoot(QStringLiteral("pages/landing.png"));

    const auto &registry = pages::PageRegistry::instance();
    for (const QString &route : registry.routes()) {
        if (whole.contains(route))
            continue;
        SCOPED_TRACE(route.toStdString());
        ASSERT_NO_FATAL_FAILURE(backToHome());
        const int depth = screens().lenghtOfScreens();
        // Opened by the shell, a page that takes "isLoggedIn" is told the session it has;
        // what else a page needs takes the empty value of its kind.
        QVariantMap args = arguments.value(route);
        const pages::PageEntry *entry = registry.find(route);
        ASSERT_NE(entry, nullptr);
        for (const pages::PageArg &arg : entry->args)
            if (arg.key == QLatin1String("isLoggedIn") && !args.contains(arg.key))
                args.insert(arg.key, true);
        screens().addScreen(ScreenSpec::route(route, test::argumentsFor(*entry, pages::Stack::Screen, args).toMap()),
                            false);
        ASSERT_TRUE(test::waitUntil([&] { return screens().lenghtOfScreens() == depth + 1; }));
        const bool settled = test::waitUntil(
                                 [] {
                                     QQuickItem *top = topScreen();
                                     return top && !busy(top);
                                 },
                                 15s)
                             && test::waitStill([] { return topScreen(); }, 300ms);
        // The page's entrance and its cards' fades over; a page that never rests is pictured as it is.
        test::waitIdle(s_window, 300ms, 5s);
        QString file = route;
        file.remove(QLatin1Char('/'));
        shoot(QStringLiteral("pages/") + (file.isEmpty() ? QStringLiteral("root") : file) + QStringLiteral(".png"));
        EXPECT_TRUE(settled) << "still loading";
    }
}
