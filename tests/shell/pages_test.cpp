// The page registry against every route the application opens: the route table's
// names, the shell's bars and buttons, the categories menu and the poster cards.
#include "categories/categories_menu.h"
#include "pages/page_registry.h"
#include "routes/route_table.h"
#include "shell_module.h"
#include "state/screens.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace kivorel;

namespace {

// Every route something can open. Pages still shown by the plain route page are
// marked; a page issue that builds one flips its mark here.
struct Route {
    const char *name;
    bool plain;
};
const Route kRoutes[] = {
    {"/", false}, {"/landing", false}, {"/noInternet", false}, {"/player", false}, {"/trailer", false},
    {"/forgot", false}, {"/userprofile", false}, {"/edit-userprofile", false}, {"/edit-password", false},
    {"/home", false}, {"/detail", false}, {"/comments", false}, {"/query", false}, {"/seasons", false},
    {"/episodes", false}, {"/buy-plan", false}, {"/checkout", false}, {"/search-options", false},
    {"/public-watchlist", false}, {"/tickets", false}, {"/bests", false}, {"/request-movies", false},
    {"/casts", false}, {"/notifications", false}, {"/chat", false}, {"/genre-details", false},
    {"/edit-public-watchlist", false},
    {"ArchivePage", false}, {"SeenPage", false}, {"WishlistPage", false}, {"WatchlistPage", false},
    {"EasyLoginPage", false}, {"DownloadStatusWidget", false}, {"DownloadPage", false}, {"SignInUpPage", false},
    {"DashboardPage", false}, {"PlaySettings", false}, {"SearchPage", false}, {"ActorPage", false},
    {"TransactionsPage", false}, {"WatchlistItemsPage", false},
};

bool listed(const QString &name)
{
    for (const Route &r : kRoutes)
        if (name == QLatin1String(r.name))
            return true;
    return false;
}

// Route names the shell's QML and C++ open, read from their sources.
QSet<QString> routesOpenedInShellSources()
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral(R"re(\.open\("([^"]+)")re")),
        QRegularExpression(QStringLiteral(R"re(footButton\("([^"]+)")re")),
        QRegularExpression(QStringLiteral(R"re(route: "([^"]+)")re")),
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
const Layer kLayers[] = {{"core", "Core", 0},     {"data", "Data", 1},         {"catalogue", "Catalogue", 2},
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

} // namespace

TEST(PageRegistry, EveryRouteIsRegisteredAndBuildsItsPageOrThePlainOne)
{
    shell::registerPages();
    const auto &registry = pages::PageRegistry::instance();
    QStringList plain;
    for (const Route &r : kRoutes) {
        const QString name = QLatin1String(r.name);
        const pages::PageEntry *entry = registry.find(name);
        ASSERT_NE(entry, nullptr) << r.name << " is not registered";
        EXPECT_EQ(registry.built(name), !r.plain) << r.name;
        const ScreenSpec spec = ScreenSpec::route(name);
        if (r.plain) {
            plain << name;
            EXPECT_EQ(spec.url, ScreenSpec::plainRoutePageUrl()) << r.name;
            EXPECT_EQ(spec.arguments.value(QStringLiteral("routeName")).toString(), name);
        } else {
            EXPECT_EQ(spec.url, entry->page) << r.name;
            EXPECT_TRUE(pages::PageRegistry::fileExists(entry->page)) << r.name;
        }
    }
    // Nothing is registered that no one opens.
    for (const QString &name : registry.routes())
        EXPECT_TRUE(listed(name)) << name.toStdString() << " is registered but not listed";
    std::cout << "Shown by the plain route page: " << plain.join(QStringLiteral(", ")).toStdString() << '\n';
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
        EXPECT_NE(pages::PageRegistry::instance().find(name), nullptr) << name.toStdString() << " is opened but not registered";

    // The categories menu, entry by entry.
    for (const char *slug : {"all-movie", "series", "animation", "documentary", "cast", "suggested", "streams", "dubbed",
                             "top250", "toptv", "unknown"}) {
        const auto action = shell::categoryActionFor(std::string(slug), QStringLiteral("x"));
        EXPECT_NE(pages::PageRegistry::instance().find(action.routeName), nullptr) << slug;
    }
    EXPECT_NE(pages::PageRegistry::instance().find(shell::genreActionFor(QStringLiteral("g"), QStringLiteral("moviegenre")).routeName),
              nullptr);
}

TEST(PageRegistry, RouteTableIgnoresScreenOnlyPagesAndAStandInNeverReplacesABuiltPage)
{
    shell::registerPages();
    auto &registry = pages::PageRegistry::instance();
    // A name only the screen stack knows is unknown to the route stack, as before the registry.
    EXPECT_FALSE(generateRoute(QStringLiteral("ArchivePage")).defined);
    const QUrl player = registry.find(QStringLiteral("/player"))->page;
    registry.add(pages::PageEntry{.route = QStringLiteral("/player")});
    EXPECT_EQ(registry.find(QStringLiteral("/player"))->page, player);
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
        EXPECT_EQ(foreignResources(QLatin1String(c.folder), QLatin1String(c.text)), c.foreign) << c.folder << ": " << c.text;

    const QDir src(QStringLiteral(KIVOREL_SOURCE_DIR "/src"));
    int files = 0;
    QDirIterator it(src.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString folder = src.relativeFilePath(path).section(QLatin1Char('/'), 0, 0);
        ++files;
        EXPECT_EQ(foreignResources(folder, test::readFile(path)), QStringList()) << src.relativeFilePath(path).toStdString();
    }
    EXPECT_GT(files, 100) << "the sources were not found";
}
