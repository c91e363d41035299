// The page registry against every page the application opens: the route table's
// names, the shell's bars and buttons, the categories menu and the poster cards; both
// stacks' one check of a page's arguments; and the libraries' layers.
#include "core/log/app_logger.h"
#include "core/pages/page_registry.h"
#include "core/state/screens.h"
#include "page_arguments.h"
#include "qml_warnings.h"
#include "shell/categories/categories_menu.h"
#include "shell/routes/navigator.h"
#include "shell/routes/route_table.h"
#include "shell/shell_module.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kivorel;
using pages::Stack;

namespace {

// The route table's names; every other page is opened on the shell's screen stack only.
const char *const kRouteTable[] = {
    "/",
    "/forgot",
    "/landing",
    "/noInternet",
    "/userprofile",
    "/edit-userprofile",
    "/edit-password",
    "/home",
    "/detail",
    "/comments",
    "/query",
    "/trailer",
    "/player",
    "/seasons",
    "/episodes",
    "/buy-plan",
    "/checkout",
    "/search-options",
    "/public-watchlist",
    "/tickets",
    "/bests",
    "/request-movies",
    "/casts",
    "/notifications",
    "/chat",
    "/genre-details",
    "/edit-public-watchlist",
};

bool inRouteTable(const QString &name)
{
    for (const char *route : kRouteTable)
        if (name == QLatin1String(route))
            return true;
    return false;
}

// A value of each kind that the check refuses.
QVariant wrongValueOf(pages::ArgKind kind)
{
    using K = pages::ArgKind;
    switch (kind) {
    case K::Text:
        return 12;
    case K::Truth:
        return QStringLiteral("true");
    case K::Whole:
        return 2.5;
    case K::List:
        return QStringLiteral("x");
    case K::ListOfLists:
        return QVariantList{1};
    case K::Detail:
        return QStringLiteral("x");
    case K::Plan:
        return QVariantMap{};
    case K::GatewayList:
        return QVariantList{QStringLiteral("x")};
    }
    return {};
}

const char *stackName(Stack stack) { return stack == Stack::Route ? "route stack" : "screen stack"; }

// The sources of src/, each file's text once.
const QStringList &sourceTexts()
{
    static const QStringList texts = [] {
        QStringList out;
        QDirIterator it(QStringLiteral(KIVOREL_SOURCE_DIR "/src"),
                        {QStringLiteral("*.qml"), QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        // A page's registration does not open it.
        static const QRegularExpression registration(QStringLiteral(R"(\.route\s*=\s*QStringLiteral\("[^"]*"\))"));
        while (it.hasNext())
            out << test::readFile(it.next()).remove(registration);
        return out;
    }();
    return texts;
}

// Route names the shell's QML and C++ open, read from their sources.
QSet<QString> routesOpenedInShellSources()
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral(R"re(\.open\("([^"]+)")re")),
        QRegularExpression(QStringLiteral(R"re(footButton\("([^"]+)")re")),
        QRegularExpression(QStringLiteral(R"re("?\broute"?: "([^"]+)")re")),
        QRegularExpression(QStringLiteral(R"re(pageUrl\("([^"]+)")re")),
        QRegularExpression(QStringLiteral(R"re(\broute\(QStringLiteral\("([^"]+)")re")),
    };
    QSet<QString> names;
    QDirIterator it(QStringLiteral(KIVOREL_SOURCE_DIR "/src"), {QStringLiteral("*.qml"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString text = test::readFile(it.next());
        for (const auto &pattern : patterns)
            for (auto m = pattern.globalMatch(text); m.hasNext();)
                names.insert(m.next().captured(1));
    }
    return names;
}

// The libraries from the bottom up, by folder and by their resource name; the page
// libraries are peers.
struct Layer {
    const char *folder;
    const char *module;
    int rank;
};
const Layer kLayers[] = {{"core", "Core", 0},       {"data", "Data", 1},         {"catalogue", "Catalogue", 2},
                         {"details", "Details", 2}, {"playback", "Playback", 2}, {"account", "Account", 2},
                         {"shell", "Shell", 3}};

const Layer *layerOf(const QString &name, const char *Layer::*key)
{
    for (const Layer &l : kLayers)
        if (name == QLatin1String(l.*key))
            return &l;
    return nullptr;
}

// The resource modules a source of `folder` names that it may not load: a peer's, a
// higher library's or one no layer knows.
QStringList foreignResources(const QString &folder, const QString &text)
{
    // By address, or by a QML import of the module.
    static const QRegularExpression qrc(QStringLiteral(R"((?:qrc:/+Kivorel/|^\s*import\s+Kivorel\.)(\w+))"),
                                        QRegularExpression::MultilineOption);
    const Layer *own = layerOf(folder, &Layer::folder);
    QStringList out;
    for (auto m = qrc.globalMatch(text); m.hasNext();) {
        const QString module = m.next().captured(1);
        const Layer *named = layerOf(module, &Layer::module);
        if (!own || !named || (named != own && named->rank >= own->rank))
            out << module;
    }
    return out;
}

// Opens pages on the real stacks: the window's navigator and a screen stack.
class PageOpening : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir documents;
        AppLogger::instance().init(documents.path());
        shell::registerPages();
    }
    void SetUp() override { Navigator::instance().resetStack(); }
    void TearDown() override { Navigator::instance().resetStack(); }

    // Opens a page on one stack; true when it opened.
    bool open(const QString &route, Stack stack, const QVariant &arguments)
    {
        if (stack == Stack::Route)
            return Navigator::instance().pushNamed(route, arguments);
        const int before = m_screens.lenghtOfScreens();
        const bool pushed = m_screens.addScreen(ScreenSpec::route(route, arguments.toMap())) != 0;
        EXPECT_EQ(m_screens.lenghtOfScreens(), before + (pushed ? 1 : 0));
        return pushed;
    }

    // An opening that must fail: false, and exactly one failure naming the page, which
    // also reaches the log file.
    void expectFailure(const std::string &what, const std::function<bool()> &opening, const QString &route,
                       const QString &text = {})
    {
        test::ExpectPageFailures failures;
        EXPECT_FALSE(opening()) << what;
        const QStringList lines = failures.take();
        ASSERT_EQ(lines.size(), 1) << what << ": " << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines[0].contains(route)) << what << ": " << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(text)) << what << ": " << lines[0].toStdString();
        m_failures << lines[0];
    }

    // Every failure printed so far stands in the log file as an error.
    void expectFailuresLogged()
    {
        AppLogger::instance().flush();
        const QString log = test::readFile(AppLogger::instance().path());
        for (const QString &line : m_failures)
            EXPECT_TRUE(log.contains(QStringLiteral("ERROR: ") + line)) << line.toStdString();
    }

    ScreensNotifier m_screens;
    QStringList m_failures;
};

} // namespace

TEST(PageRegistry, EveryRouteOfTheTableAndEveryOpenedPageIsRegisteredWithItsFile)
{
    shell::registerPages();
    const auto &registry = pages::PageRegistry::instance();
    for (const char *route : kRouteTable) {
        const pages::PageEntry *entry = registry.find(QLatin1String(route));
        ASSERT_NE(entry, nullptr) << route << " is not registered";
        EXPECT_FALSE(entry->screenOnly) << route << " is a route of the window's stack";
    }
    for (const QString &route : registry.routes()) {
        const pages::PageEntry *entry = registry.find(route);
        EXPECT_TRUE(pages::PageRegistry::fileExists(entry->page))
            << route.toStdString() << ": no file " << entry->page.toString().toStdString();
        // Nothing is registered that no one opens.
        const QString literal = QLatin1Char('"') + route + QLatin1Char('"');
        const bool opened = std::any_of(sourceTexts().begin(), sourceTexts().end(),
                                        [&](const QString &text) { return text.contains(literal); });
        EXPECT_TRUE(inRouteTable(route) || opened) << route.toStdString() << " is registered but never opened";
    }
}

TEST(PageRegistry, WhatTheShellOpensIsRegistered)
{
    shell::registerPages();
    const QSet<QString> opened = routesOpenedInShellSources();
    // The side bar, top bar, foot buttons, settings panel, sign-in and dashboard pages and the cards.
    for (const char *name : {"ArchivePage", "/casts", "SeenPage", "WishlistPage", "WatchlistPage", "/edit-userprofile",
                             "EasyLoginPage", "DownloadStatusWidget", "/notifications", "/buy-plan", "PlaySettings",
                             "SignInUpPage", "DashboardPage", "/home", "/detail"})
        EXPECT_TRUE(opened.contains(QLatin1String(name))) << name << " is no longer opened: update the list";
    for (const QString &name : opened)
        EXPECT_NE(pages::PageRegistry::instance().find(name), nullptr)
            << name.toStdString() << " is opened but not registered";

    // The categories menu, entry by entry.
    for (const char *slug : {"all-movie", "series", "animation", "documentary", "cast", "suggested", "streams",
                             "dubbed", "top250", "toptv", "unknown"}) {
        const auto action = shell::categoryActionFor(std::string(slug), QStringLiteral("x"));
        EXPECT_NE(pages::PageRegistry::instance().find(action.routeName), nullptr) << slug;
    }
    EXPECT_NE(pages::PageRegistry::instance().find(
                  shell::genreActionFor(QStringLiteral("g"), QStringLiteral("moviegenre")).routeName),
              nullptr);
}

TEST_F(PageOpening, EveryPageOpensOnItsStacksWithItsArguments)
{
    const auto &registry = pages::PageRegistry::instance();
    QSignalSpy pushes(&Navigator::instance(), &Navigator::pushRequested);
    for (const QString &route : registry.routes()) {
        const pages::PageEntry &entry = *registry.find(route);
        for (const Stack stack : {Stack::Route, Stack::Screen}) {
            if (stack == Stack::Route && entry.screenOnly)
                continue;
            SCOPED_TRACE(route.toStdString() + " on the " + stackName(stack));
            pushes.clear();
            ASSERT_TRUE(open(route, stack, test::argumentsFor(entry, stack)));
            const QUrl shown = stack == Stack::Route ? pushes.at(0).at(0).toUrl() : m_screens.state().back().url;
            EXPECT_EQ(shown, entry.page);
            if (stack == Stack::Screen)
                EXPECT_EQ(m_screens.state().back().name, route);
        }
    }
}

// Every argument of every page spoilt in turn, on each stack that reads it: a value
// of another kind, a needed value left out, a key the page does not take; and
// arguments of the wrong shape for the route stack.
TEST_F(PageOpening, WrongArgumentsFailLoudlyOnBothStacks)
{
    struct Case {
        std::string what;
        QString route;
        Stack stack;
        QVariant arguments;
        QString text;
    };
    std::vector<Case> cases;
    const auto &registry = pages::PageRegistry::instance();
    for (const QString &route : registry.routes()) {
        const pages::PageEntry &entry = *registry.find(route);
        for (const Stack stack : {Stack::Route, Stack::Screen}) {
            // A route that reads no arguments on the window's stack has none to get wrong.
            if (stack == Stack::Route && (entry.screenOnly || (!entry.takesMap && !entry.takesText)))
                continue;
            const std::string on = route.toStdString() + " on the " + stackName(stack) + ": ";
            const QVariantMap good = test::neededArguments(entry, stack);
            // The chart route's one text is its whole argument.
            const bool text = stack == Stack::Route && entry.takesText;
            const auto says = [&](const QString &key, const char *what) -> QString {
                if (text)
                    return QStringLiteral("the argument must be a text");
                return QLatin1Char('"') + key + QLatin1String(what);
            };
            for (const pages::PageArg &arg : entry.args) {
                QVariantMap spoilt = good;
                spoilt.insert(arg.key, wrongValueOf(arg.kind));
                cases.push_back({on + arg.key.toStdString() + " of another kind", route, stack,
                                 test::shapedFor(entry, stack, spoilt), says(arg.key, "\" must be")});
                if (!good.contains(arg.key))
                    continue;
                spoilt.remove(arg.key);
                cases.push_back({on + arg.key.toStdString() + " left out", route, stack,
                                 test::shapedFor(entry, stack, spoilt), says(arg.key, "\" is missing")});
            }
            if (text) {
                cases.push_back({on + "a map for its text", route, stack, good, QStringLiteral("must be a text")});
                continue;
            }
            QVariantMap extra = good;
            extra.insert(QStringLiteral("postId"), QStringLiteral("1"));
            cases.push_back(
                {on + "a key it does not take", route, stack, extra, QStringLiteral("\"postId\" is not an argument")});
            if (stack == Stack::Route)
                cases.push_back(
                    {on + "a list for its map", route, stack, QVariantList{good}, QStringLiteral("must be a map")});
        }
    }
    ASSERT_GT(cases.size(), 100u) << "the registry's arguments were not found";
    for (const Case &c : cases)
        expectFailure(
            c.what, [&] { return open(c.route, c.stack, c.arguments); }, c.route, c.text);
    EXPECT_TRUE(Navigator::instance().routes().isEmpty()) << "a refused route was pushed";
    expectFailuresLogged();
}

// What each stack reads is checked, and only that.
TEST_F(PageOpening, EachStackChecksWhatItReads)
{
    const QVariantMap title{{"postID", "12"}, {"isLoggedIn", true}};
    const QVariantMap genre{{"genreSlug", "drama"}, {"genreCategory", "movie"}};
    struct Case {
        const char *what;
        QString route;
        Stack stack;
        QVariant arguments;
        bool opens;
    };
    const Case cases[] = {
        // The genre image is the route's own check, not a field of the page.
        {"genre without its image", "/genre-details", Stack::Route, genre, false},
        {"genre screen without its image", "/genre-details", Stack::Screen, genre, true},
        {"genre screen with an image of another kind", "/genre-details", Stack::Screen, QVariantMap{{"genreImage", 3}},
         false},
        // A key the page does not take may be given as none.
        {"title with a none key", "/detail", Stack::Route,
         QVariantMap{{"postID", "1"}, {"isLoggedIn", true}, {"forceURL", QVariant()}}, true},
        {"a route without arguments ignores them", "/home", Stack::Route, QVariantMap{{"x", 1}}, true},
        {"a screen without arguments takes none", "/home", Stack::Screen, QVariantMap{{"x", 1}}, false},
        {"chart by its text", "/bests", Stack::Route, QStringLiteral("topmovies"), true},
        {"chart screen by its map", "/bests", Stack::Screen, QVariantMap{{"action", "topseries"}}, true},
        {"tickets with a ticket", "/tickets", Stack::Screen, QVariantMap{{"initialTicketID", "7"}}, true},
        {"tickets with a numbered ticket", "/tickets", Stack::Screen, QVariantMap{{"initialTicketID", 7}}, false},
        {"title screen", "/detail", Stack::Screen, title, true},
        {"seen list with the session as text", "SeenPage", Stack::Screen, QVariantMap{{"isLoggedIn", "yes"}}, false},
        {"list items by a misspelt key", "WatchlistItemsPage", Stack::Screen, QVariantMap{{"listID", "3"}}, false},
    };
    for (const Case &c : cases) {
        if (c.opens)
            EXPECT_TRUE(open(c.route, c.stack, c.arguments)) << c.what;
        else
            expectFailure(
                c.what, [&] { return open(c.route, c.stack, c.arguments); }, c.route);
    }

    // Defaults reach the screen as they reach the route; a none value leaves the page its own.
    ASSERT_TRUE(open(QStringLiteral("/chat"), Stack::Screen, QVariantMap{}));
    EXPECT_EQ(m_screens.state().back().arguments,
              (QVariantMap{{"ticketID", QString()}, {"userID", QString()}, {"canSendMessage", false}}));
    ASSERT_TRUE(open(QStringLiteral("/episodes"), Stack::Screen,
                     test::neededArguments(*pages::PageRegistry::instance().find(QStringLiteral("/episodes")),
                                           Stack::Screen, {{"imageURL", "i.jpg"}})));
    EXPECT_FALSE(m_screens.state().back().arguments.contains(QStringLiteral("imageURL"))) << "checked, not given";
    expectFailuresLogged();
}

// An unknown name is a fault of its caller: the route stack still shows UndefinitedPage
// for it, the screen stack stays as it was; both log it.
TEST_F(PageOpening, ANameTheRegistryDoesNotKnowFails)
{
    QSignalSpy pushes(&Navigator::instance(), &Navigator::pushRequested);
    struct Case {
        const char *what;
        QString route;
        Stack stack;
    };
    const Case cases[] = {
        {"unknown route", "/nowhere", Stack::Route},
        {"names are exact", "/Detail", Stack::Route},
        {"a screen's name on the route stack", "ArchivePage", Stack::Route},
        {"unknown screen", "NowherePage", Stack::Screen},
        {"names are exact on screens too", "archivePage", Stack::Screen},
    };
    for (const Case &c : cases) {
        pushes.clear();
        test::ExpectPageFailures failures;
        const bool opened = open(c.route, c.stack, QVariantMap{});
        const QStringList lines = failures.take();
        ASSERT_EQ(lines.size(), 1) << c.what;
        EXPECT_TRUE(lines[0].contains(c.route)) << c.what;
        m_failures << lines[0];
        if (c.stack == Stack::Route) {
            EXPECT_TRUE(opened) << c.what;
            ASSERT_EQ(pushes.size(), 1) << c.what;
            EXPECT_EQ(pushes.at(0).at(0).toUrl(), routes::kUndefinedPage) << c.what;
            EXPECT_EQ(pushes.at(0).at(1).toMap().value("routeName").toString(), c.route) << c.what;
        } else {
            EXPECT_FALSE(opened) << c.what;
        }
    }

    // A clearing push of a page that cannot open clears nothing.
    ASSERT_TRUE(open(QStringLiteral("ArchivePage"), Stack::Screen, QVariantMap{}));
    expectFailure(
        "clearing push",
        [&] { return m_screens.addScreen(ScreenSpec::route(QStringLiteral("NowherePage")), true) != 0; },
        QStringLiteral("NowherePage"));
    EXPECT_EQ(m_screens.lenghtOfScreens(), 1);
    // A page shown inside another page is checked as a screen.
    const std::unique_ptr<pages::Pages> face(pages::Pages::create(nullptr, nullptr));
    expectFailure(
        "inner page", [&] { return !face->page(QStringLiteral("NowherePage"), {}).isEmpty(); },
        QStringLiteral("NowherePage"));
    EXPECT_EQ(face->page(QStringLiteral("DownloadPage"), {{"postID", "5"}}).value("url").toUrl(),
              pages::PageRegistry::instance().find(QStringLiteral("DownloadPage"))->page);
    expectFailuresLogged();
}

// A library loads its own QML and resources and those of the libraries below it,
// by type or by address; never a peer's or a higher one's, by address or by import.
TEST(LibraryLayers, NoSourceNamesTheResourcesOfAPeerOrAHigherLibrary)
{
    struct Case {
        const char *folder;
        const char *text;
        QStringList foreign;
    };
    const Case cases[] = {
        {"details", R"(source: "qrc:/Kivorel/Playback/player/qml/EpisodeItem.qml")", {"Playback"}},
        {"account", R"(source: "qrc:/Kivorel/Catalogue/cards/qml/MiniItemsWidget.qml")", {"Catalogue"}},
        {"data", R"(QUrl("qrc:///Kivorel/Catalogue/x.qml"))", {"Catalogue"}},
        {"core", R"("qrc:/Kivorel/Data/a.qml" "qrc:/Kivorel/Core/b.qml")", {"Data"}},
        {"shell", R"("qrc:/Kivorel/Core/qml/LottieView.qml" "qrc:/Kivorel/Catalogue/c.qml")", {}},
        {"playback", R"("qrc:/Kivorel/Playback/p.qml" "qrc:/Kivorel/Data/d.qml" "qrc:/assets/image/e.svg")", {}},
        {"catalogue", R"("qrc:/Kivorel/Unknown/u.qml")", {"Unknown"}},
        {"newlib", R"("qrc:/Kivorel/Core/c.qml")", {"Core"}},
        {"account", "import QtQuick\nimport Kivorel.Catalogue\n", {"Catalogue"}},
        {"details", "import Kivorel.Core\n  import Kivorel.Data\nimport Kivorel.Details\n", {}},
        {"data", "// import Kivorel.Shell is not a line of its own: text.import Kivorel.Shell\n", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(foreignResources(QLatin1String(c.folder), QLatin1String(c.text)), c.foreign)
            << c.folder << ": " << c.text;

    const QDir src(QStringLiteral(KIVOREL_SOURCE_DIR "/src"));
    int files = 0;
    QDirIterator it(src.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString folder = src.relativeFilePath(path).section(QLatin1Char('/'), 0, 0);
        ++files;
        EXPECT_EQ(foreignResources(folder, test::readFile(path)), QStringList())
            << src.relativeFilePath(path).toStdString();
    }
    EXPECT_GT(files, 100) << "the sources were not found";
}
