/*
 * Checks how a route name and its arguments turn into a page, first through generateRoute() alone
 * and then through the Navigator singleton. The argument table looks only at whether RouteError is
 * thrown, while the next test reads the page address and the properties that come back. The
 * navigator test pushes and replaces by name and compares the name stack with the pushRequested
 * signals, so a refused push must show in neither. The navigator is shared by the whole process,
 * so that test empties its stack before and after.
 */
#include "data/models/kivorel_detail_model.h"
#include "data/models/kivorel_detail_view.h"
#include "data/models/kivorel_plans_model.h"
#include "qml_warnings.h"
#include "shell/routes/navigator.h"
#include "shell/routes/route_table.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace kivorel;

namespace {

// The variant holds the shared pointer itself, so the model lives as long as some copy of the
// argument map does. Two calls give two separate models.
QVariant detailRef() { return QVariant::fromValue(std::make_shared<KivorelDetailModel>()); }

// An accepted set for the player without startIndex. The table adds or removes one key from it,
// and DefaultsAndPages relies on startIndex being absent here.
QVariantMap playerArgs()
{
    return {{"data", QVariantList{}},
            {"movieName", QStringLiteral("فیلم")},
            {"postID", QStringLiteral("12")},
            {"allData", detailRef()}};
}

// Only RouteError counts as a refusal; another exception would escape and fail the test. An
// unknown name does not throw either, as DefaultsAndPages shows, so a mistyped name in the table
// would count as built.
bool builds(const QString &name, const QVariant &args)
{
    try {
        (void)generateRoute(name, args);
        return true;
    } catch (const RouteError &) {
        return false;
    }
}

} // namespace

TEST(RouteTable, ArgumentTable)
{
    // Takes the map by value, so the base set stays whole for the next row. An invalid variant,
    // written as {} in the table, means "remove this key"; the helper therefore cannot store an
    // invalid value under a key.
    auto with = [](QVariantMap m, const QString &key, const QVariant &v) {
        if (v.isValid())
            m.insert(key, v);
        else
            m.remove(key);
        return m;
    };
    const QVariantMap detail{{"postID", QStringLiteral("12")}, {"isLoggedIn", true}};
    struct Case {
        const char *what;
        QString name;
        QVariant args;
        bool ok;
    };
    // The table keeps the address of this view in a variant, so it has to be declared before the
    // cases and outlive them.
    KivorelDetailView detailView(std::make_shared<KivorelDetailModel>());
    // A row built with with() differs from an accepted set in one key, so a refusal can be put
    // down to that key. Types are not converted: the number 12 is no postID and the text "true" is
    // no isLoggedIn. The one leeway is a real number with a whole value, since QML may hand over 2
    // as 2.0; 2.5 is refused.
    const Case cases[] = {
        {"detail", "/detail", detail, true},
        {"detail without a map", "/detail", QVariant(), false},
        {"detail with a list", "/detail", QVariantList{}, false},
        {"detail postID as a number", "/detail", with(detail, "postID", 12), false},
        {"detail missing isLoggedIn", "/detail", with(detail, "isLoggedIn", {}), false},
        {"comments isLoggedIn as text", "/comments", with(detail, "isLoggedIn", QStringLiteral("true")), false},
        {"query", "/query", QVariantMap{{"title", QStringLiteral("x")}}, true},
        {"trailer missing movieName", "/trailer", QVariantMap{{"data", QStringLiteral("u")}}, false},
        {"player", "/player", playerArgs(), true},
        {"player startIndex whole", "/player", with(playerArgs(), "startIndex", 2), true},
        {"player startIndex from QML", "/player", with(playerArgs(), "startIndex", 2.0), true},
        {"player startIndex real", "/player", with(playerArgs(), "startIndex", 2.5), false},
        {"player data not a list", "/player", with(playerArgs(), "data", QStringLiteral("x")), false},
        {"player allData missing", "/player", with(playerArgs(), "allData", {}), false},
        {"player allData a view", "/player", with(playerArgs(), "allData", QVariant::fromValue(&detailView)), true},
        {"player allData wrong kind", "/player", with(playerArgs(), "allData", QStringLiteral("x")), false},
        {"seasons list of lists", "/seasons",
         QVariantMap{{"series", QVariantList{QVariantList{}}},
                     {"movieName", "m"},
                     {"imageURL", "i"},
                     {"coverURL", "c"},
                     {"lastEpisode", false},
                     {"postID", "1"},
                     {"allData", detailRef()}},
         true},
        {"seasons flat list", "/seasons",
         QVariantMap{{"series", QVariantList{1}},
                     {"movieName", "m"},
                     {"imageURL", "i"},
                     {"coverURL", "c"},
                     {"lastEpisode", false},
                     {"postID", "1"},
                     {"allData", detailRef()}},
         false},
        {"checkout", "/checkout", QVariantMap{{"plan", QVariant::fromValue(Plans{})}, {"domain", "d"}}, true},
        {"checkout with gateways", "/checkout",
         QVariantMap{{"plan", QVariant::fromValue(Plans{})},
                     {"domain", "d"},
                     {"gateways", QVariantList{QVariant::fromValue(Gateways{})}}},
         true},
        {"checkout plan as map", "/checkout", QVariantMap{{"plan", QVariantMap{}}, {"domain", "d"}}, false},
        {"chat empty map", "/chat", QVariantMap{}, true},
        {"chat without map", "/chat", QVariant(), false},
        {"chat canSendMessage text", "/chat", QVariantMap{{"canSendMessage", "yes"}}, false},
        {"genre without image", "/genre-details", QVariantMap{}, false},
        {"genre with image only", "/genre-details", QVariantMap{{"genreImage", "i"}}, true},
        {"bests text", "/bests", QStringLiteral("topmovies"), true},
        {"bests map", "/bests", QVariantMap{}, false},
        {"edit list nothing", "/edit-public-watchlist", QVariantMap{}, true},
        {"home takes nothing", "/home", QVariant(), true},
    };
    // EXPECT lets the loop go on after a wrong row, and the row's text names it in the output.
    for (const auto &c : cases)
        EXPECT_EQ(builds(c.name, c.args), c.ok) << c.what;
}

TEST(RouteTable, DefaultsAndPages)
{
    const QUrl chatPage(QStringLiteral("qrc:/Kivorel/Account/tickets/qml/ChatPage.qml"));
    const auto chat = generateRoute("/chat", QVariantMap{});
    EXPECT_EQ(chat.page, chatPage);
    EXPECT_EQ(chat.properties.value("ticketID").toString(), QString());
    EXPECT_EQ(chat.properties.value("userID").toString(), QString());
    // Compared as a variant and not through toBool(): a missing key gives an invalid variant,
    // which toBool() would also turn into false.
    EXPECT_EQ(chat.properties.value("canSendMessage"), QVariant(false));

    const auto player = generateRoute("/player", playerArgs());
    EXPECT_EQ(player.page, QUrl(QStringLiteral("qrc:/Kivorel/Playback/play/qml/PlayPageKit.qml")));
    // An absent startIndex is passed on as a present key with an invalid value. Both checks are
    // needed, because value() gives an invalid variant for a missing key too.
    EXPECT_TRUE(player.properties.contains("startIndex"));
    EXPECT_FALSE(player.properties.value("startIndex").isValid());
    // The pointer is tested as a bool, so a null reference or a value of another type fails here.
    EXPECT_TRUE(player.properties.value("allData").value<KivorelDetailRef>());

    EXPECT_EQ(generateRoute("/").page, routes::kSplashPage);
    EXPECT_EQ(generateRoute("/landing").page, routes::kLandingPage);
    EXPECT_EQ(generateRoute("/noInternet").page, routes::kNoInternetPage);

    // An unknown name is no error: it yields the undefined page, which receives the name asked
    // for.
    const auto unknown = generateRoute("/nowhere", QVariantMap{});
    EXPECT_FALSE(unknown.defined);
    EXPECT_EQ(unknown.page, routes::kUndefinedPage);
    EXPECT_EQ(unknown.properties.value("routeName").toString(), QStringLiteral("/nowhere"));
    // names are exact
    EXPECT_FALSE(generateRoute("/Landing").defined);
}

TEST(Navigator, KeepsTheStackByNameAndRefusesBadArguments)
{
    auto &nav = Navigator::instance();
    nav.resetStack();
    // Attached after the reset, so index 0 below is the push of "/".
    QSignalSpy pushes(&nav, &Navigator::pushRequested);
    EXPECT_TRUE(nav.pushNamed("/"));
    EXPECT_TRUE(nav.replaceNamed("/landing"));
    EXPECT_TRUE(nav.pushNamed("/chat", QVariantMap{}));
    // The replace took the place of "/", so two names remain after three calls.
    EXPECT_EQ(nav.routes(), (QStringList{"/landing", "/chat"}));
    {
        // The block limits the expected failure to this one push. The map is wrong twice, with
        // postID a number and isLoggedIn missing, yet one failure is recorded.
        test::ExpectPageFailures failures;
        EXPECT_FALSE(nav.pushNamed("/detail", QVariantMap{{"postID", 3}}));
        EXPECT_EQ(failures.take().size(), 1);
    }
    EXPECT_EQ(nav.currentRoute(), QStringLiteral("/chat"));
    // Push, replace and push make three signals; the refused push sent none. ASSERT guards the
    // indexing that follows.
    ASSERT_EQ(pushes.size(), 3);
    // The chat page with the defaults of its missing arguments.
    EXPECT_EQ(pushes.at(2).at(0).toUrl(), QUrl(QStringLiteral("qrc:/Kivorel/Account/tickets/qml/ChatPage.qml")));
    // The signal carries the page address at 0, the properties at 1 and the replace flag at 2.
    EXPECT_EQ(pushes.at(2).at(1).toMap().value("canSendMessage"), QVariant(false));
    EXPECT_TRUE(pushes.at(1).at(2).toBool()); // replace
    nav.pop();
    EXPECT_EQ(nav.currentRoute(), QStringLiteral("/landing"));
    nav.resetStack();
}
