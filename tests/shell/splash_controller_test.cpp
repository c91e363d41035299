/*
 * Checks how the splash controller goes from the configuration through the archive and the home
 * payload to a route, an update dialog or the error view. The first group of tests swaps the
 * controller's services for a recorder, which makes every outcome a matter of setting a field and
 * reading a list. The second group keeps the default services and talks to a demo service process,
 * replacing only the route change. Services have to be set before redirectPage starts the
 * sequence. Settings, snack bars and the session vault are global, so tests set them to known
 * values or clear them around a run.
 */
#include "shell/splash/splash_controller.h"

#include "await_task.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/ui/snack_mixin.h"
#include "data/models/search_globals.h"
#include "data/repositories/search/search_fetch.h"
#include "data/repositories/splash/app_init_provider.h"
#include "shell/bootstrap/bootstrap_error.h"
#include "splash_fixture.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <memory>

using namespace kivorel;
using Json = nlohmann::json;

namespace {

// The controller's outside world, recorded.
struct World {
    int configRequests = 0;
    bool configFails = false;
    // An empty optional stands for an archive that yields no address; the value here only has to
    // be present, as no fake connects to it.
    std::optional<QString> archiveAnswer = QStringLiteral("http://127.0.0.1:1/");
    Json payload = Json::object();
    bool homeFails = false;
    bool session = false;
    QList<std::pair<QString, QString>> savedTokens;
    QStringList routes;
    QList<QUrl> opened;
    QList<int> exits;

    // The closures hold a pointer to this World, so it must stay in place and outlive the
    // controller. The tests declare it before the controller, which is therefore destroyed first.
    // Fields are read at call time, so a test may change them between two runs.
    SplashController::Services services()
    {
        SplashController::Services s;
        s.getConfig = [this]() -> QCoro::Task<KivorelConfigModel> {
            // Counted before the possible throw, so failed attempts show up in the total too.
            ++configRequests;
            if (configFails)
                throw BootstrapError(QStringLiteral("Failed to get data {}"));
            co_return KivorelConfigModel{};
        };
        s.manageZip = [this](QString) -> QCoro::Task<std::optional<QString>> { co_return archiveAnswer; };
        s.loadHome = [this]() -> QCoro::Task<KivorelSplashModel> {
            if (homeFails)
                throw std::runtime_error("No response");
            co_return KivorelSplashModel::fromJson(payload);
        };
        s.hasSession = [this] { return session; };
        s.saveTokens = [this](QString a, QString r) -> QCoro::Task<bool> {
            // Records both arguments in order, which lets a test see what was passed as the first
            // and the second token.
            savedTokens.append({a, r});
            co_return true;
        };
        s.openUrl = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        s.exit = [this](int code) { exits.append(code); };
        s.replaceRoute = [this](const QString &r) { routes.append(r); };
        return s;
    }
};

// Runs the bootstrap until it settles: a route, a dialog or the error view.
void run(SplashController &c, World &w)
{
    // The services go in first because redirectPage starts using them at once.
    c.setServices(w.services());
    c.redirectPage();
    // A timeout is not reported here; it shows in the caller's expectations, as no route, dialog
    // or error is then recorded.
    test::waitUntil([&] { return !w.routes.isEmpty() || c.dialog() != SplashController::NoDialog || c.errorShown(); });
}

} // namespace

// The rows compare the payload's version with the program's own, 15 in these terms. "15" lands
// even with the compulsory flag set, while "16" stops at a dialog whose kind depends on
// show_update.
TEST(SplashController, VersionGateTable)
{
    struct Case {
        const char *what;
        Json payload;
        // Dialog, routes and error are all stated in each row, so a run that ends in two ways at
        // once fails as well.
        SplashController::Dialog dialog;
        QStringList routes;
        bool error;
    };
    const Case cases[] = {
        {"same version, compulsory flag",
         {{"version_app", "15"}, {"show_update", 1}},
         SplashController::NoDialog,
         {"/landing"},
         false},
        {"newer, compulsory",
         {{"version_app", "16"}, {"show_update", 1}},
         SplashController::CompulsoryUpdate,
         {},
         false},
        {"newer, optional", {{"version_app", "16"}, {"show_update", 0}}, SplashController::OptionalUpdate, {}, false},
        {"newer, flag absent", {{"version_app", "16"}}, SplashController::OptionalUpdate, {}, false},
        {"version absent", Json::object(), SplashController::NoDialog, {"/landing"}, false},
        // Not a whole number: the error view with its retry, no dialog, no landing.
        {"version 1.6", {{"version_app", "1.6"}}, SplashController::NoDialog, {}, true},
        {"version in words", {{"version_app", "sixteen"}}, SplashController::NoDialog, {}, true},
    };
    for (const auto &c : cases) {
        // A new World and controller for each row keep routes and dialogs of one case out of the
        // next.
        World w;
        w.payload = c.payload;
        SplashController controller;
        run(controller, w);
        EXPECT_EQ(controller.dialog(), c.dialog) << c.what;
        EXPECT_EQ(w.routes, c.routes) << c.what;
        EXPECT_EQ(controller.errorShown(), c.error) << c.what;
    }
}

TEST(SplashController, DialogActions)
{
    { // compulsory: the first action ends the program
        World w;
        w.payload = {{"version_app", "16"}, {"show_update", 1}};
        SplashController c;
        run(c, w);
        // The recorded exit only notes the code, so the test goes on and can check that no route
        // followed.
        c.exitProgram();
        EXPECT_EQ(w.exits, QList<int>{0});
        EXPECT_TRUE(w.routes.isEmpty());
    }
    // One bar queue serves the whole process, so each block that raises a bar has to dismiss it
    // before the next block looks.
    auto &bars = SnackMixin::instance();
    { // update closes the dialog and opens the https address; the splash then rests
        World w;
        // Without show_update the newer version gives the optional dialog, which is the one
        // update() closes here.
        w.payload = {{"version_app", "16"}, {"dllink_app", "https://localhost/kivorel-1.6.zip"}};
        SplashController c;
        run(c, w);
        c.update();
        EXPECT_EQ(w.opened, QList<QUrl>{QUrl(QStringLiteral("https://localhost/kivorel-1.6.zip"))});
        EXPECT_EQ(c.dialog(), SplashController::NoDialog);
        EXPECT_FALSE(bars.isVisible());
        EXPECT_TRUE(w.routes.isEmpty());
    }
    { // the desktop could not open it: an error bar says so
        World w;
        w.payload = {{"version_app", "16"}, {"dllink_app", "https://localhost/kivorel-1.6.zip"}};
        SplashController c;
        run(c, w);
        // The bootstrap has already reached its dialog with the recording services; only now is
        // openUrl swapped for one that refuses. The other closures still record into the same
        // World.
        c.setServices([&] {
            auto s = w.services();
            s.openUrl = [](const QUrl &) { return false; };
            return s;
        }());
        c.update();
        EXPECT_EQ(c.dialog(), SplashController::NoDialog);
        EXPECT_TRUE(bars.isVisible() && bars.isError());
        EXPECT_EQ(bars.text(), SplashController::kUpdateNotOpenedText);
        bars.dismissCurrent();
    }
    // An address with the http, file or javascript scheme must not reach openUrl. The payload
    // makes the update compulsory, so the empty exits list also shows that a refused address does
    // not end the program.
    for (const char *address : {"http://localhost/x.zip", "file:///bin/sh", "javascript:alert(1)", ""}) {
        World w;
        w.payload = {{"version_app", "16"}, {"show_update", 1}, {"dllink_app", address}};
        SplashController c;
        run(c, w);
        c.update();
        EXPECT_TRUE(w.opened.isEmpty()) << address;
        EXPECT_TRUE(w.exits.isEmpty());
        EXPECT_EQ(bars.text(), SplashController::kUpdateNotOpenedText) << address;
        // Repeats until no bar is visible, so the next address is judged by its own message.
        while (bars.isVisible())
            bars.dismissCurrent();
    }
}

TEST(SplashController, SettingsAndTokenRenewalTable)
{
    struct Case {
        const char *what;
        bool session;
        Json payload;
        // Expected calls of saveTokens as pairs; the payload's single token is expected in both
        // places, hence "fresh" twice.
        QList<std::pair<QString, QString>> saved;
        int interval;
    };
    // An interval of 120 comes from the payload; the rows without that key expect the default of
    // 600. An empty saved list means that saveTokens was not called at all, which differs from a
    // call with empty tokens.
    const Case cases[] = {
        {"signed in with token", true, {{"token", "fresh"}, {"onlineplay_interval", 120}}, {{"fresh", "fresh"}}, 120},
        {"signed in, payload without token: the session stays", true, Json::object(), {}, 600},
        {"signed in, null token: the session stays", true, {{"token", nullptr}}, {}, 600},
        {"signed in, empty token ends the session", true, {{"token", ""}}, {{"", ""}}, 600},
        {"signed out", false, {{"token", "fresh"}}, {}, 600},
    };
    for (const auto &c : cases) {
        World w;
        w.session = c.session;
        w.payload = c.payload;
        // The years go in as numbers and are expected back as strings, for instance 1950 as
        // "1950".
        w.payload["years_min"] = 1950;
        w.payload["years_max"] = 2025;
        // 1 is neither 120 nor 600, so the later check passes only if this run has set the
        // interval, not a value left by an earlier row.
        globalOnlinePlayInterval = 1;
        SplashController controller;
        run(controller, w);
        EXPECT_EQ(w.savedTokens, c.saved) << c.what;
        EXPECT_EQ(globalOnlinePlayInterval, c.interval) << c.what;
        EXPECT_EQ(defaultYearsofmin, QStringLiteral("1950"));
        EXPECT_EQ(defaultYearsofmax, QStringLiteral("2025"));
        // The inline search sends these years and still takes the fast path.
        EXPECT_EQ(search::searchDefaults().yearsofmin, "1950");
        EXPECT_EQ(search::searchDefaults().yearsofmax, "2025");
    }
}

TEST(SplashController, FailuresTable)
{
    { // address discovery fails: no-connection page
        World w;
        // getConfig then throws a BootstrapError, which has to end in a route rather than in the
        // error view.
        w.configFails = true;
        SplashController c;
        run(c, w);
        EXPECT_EQ(w.routes, QStringList{"/noInternet"});
    }
    { // the archive gives nothing: no-connection page
        World w;
        w.archiveAnswer.reset();
        SplashController c;
        run(c, w);
        EXPECT_EQ(w.routes, QStringList{"/noInternet"});
    }
    { // home payload fails: error view; retry runs the whole bootstrap again
        World w;
        w.homeFails = true;
        SplashController c;
        run(c, w);
        EXPECT_TRUE(c.errorShown());
        EXPECT_TRUE(w.routes.isEmpty());
        // The fault is lifted before the retry, so the second run can get through to the landing
        // page.
        w.homeFails = false;
        c.retry();
        EXPECT_FALSE(c.errorShown());
        ASSERT_TRUE(test::waitUntil([&] { return !w.routes.isEmpty(); }));
        // One request from the first run and one from the retry: the retry starts at the
        // configuration, not at the step that failed.
        EXPECT_EQ(w.configRequests, 2);
        EXPECT_EQ(w.routes, QStringList{"/landing"});
    }
}

TEST(SplashController, AStepEndingAfterTheViewWentDoesNothing)
{
    World w;
    auto services = w.services();
    // the configuration answer arrives after the page is gone
    services.getConfig = []() -> QCoro::Task<KivorelConfigModel> {
        // The wait keeps the coroutine suspended past the delete below, so its answer arrives when
        // the controller no longer exists.
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        co_return KivorelConfigModel{};
    };
    auto *c = new SplashController;
    c->setServices(services);
    c->redirectPage();
    delete c;
    // 100 ms is well beyond the 20 ms wait, so the suspended step has time to end and any late
    // route change would be recorded.
    test::spin(std::chrono::milliseconds(100));
    EXPECT_TRUE(w.routes.isEmpty());
}

// The window is drawn while the keychain still reads the session; the home payload's
// request carries the session, so it waits until the session is in memory.
TEST(SplashController, HomeRequestWaitsForTheSessionBeingRead)
{
    QTemporaryDir dir;
    LocalStorageCore::setFilePath(dir.filePath(QStringLiteral("preferences.ini")));
    auto &vault = SessionVault::instance();
    // The process id keeps this run's keychain entries apart from the program's own and from those
    // of a parallel test run.
    vault.setServiceName(QStringLiteral("kivorel-tests-%1").arg(QCoreApplication::applicationPid()));
    vault.setKeychainEnabled(true);
    vault.resetForTests();

    World w;
    auto services = w.services();
    // Three states: empty if the home request was never made, otherwise whether the vault was
    // loaded at that moment.
    std::optional<bool> loadedAtHomeRequest;
    // Wraps the recording loadHome: the vault's state is noted at the call, before the inner task
    // starts. The inner closure is copied into the wrapper because services.loadHome itself is
    // being overwritten.
    services.loadHome = [&, inner = services.loadHome] {
        loadedAtHomeRequest = vault.isLoaded();
        return inner();
    };
    auto loading = vault.load(); // runs until the keychain's first answer
    // Used only in the failure message. A keychain that answers at once leaves nothing to wait
    // for, and the message tells the two situations apart.
    const bool loadStillRunning = !vault.isLoaded();
    SplashController c;
    c.setServices(services);
    c.redirectPage();
    test::waitUntil([&] { return !w.routes.isEmpty() || c.errorShown(); });
    // Lets the load finish before the vault is renamed and reset below.
    EXPECT_TRUE(test::awaitTask(std::move(loading)).done);
    ASSERT_TRUE(loadedAtHomeRequest);
    EXPECT_TRUE(*loadedAtHomeRequest) << "the keychain was still reading: " << loadStillRunning;
    EXPECT_EQ(w.routes, QStringList{"/landing"});

    // The vault is shared by the process, so the regular name is put back for the tests that
    // follow.
    vault.setServiceName(QStringLiteral("Kivorel"));
    vault.resetForTests();
}

// Against the demo service: HTTPS configuration, the AES archive, the home payload.
class SplashAgainstDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starting comes first: it writes the installation file and sets the environment variable
        // that names it.
        ASSERT_TRUE(boot.start());
        LocalStorageCore::setFilePath(boot.preferencesPath());
        SessionVault::instance().resetForTests();
        // With the keychain off, the load that follows does not depend on the machine's own key
        // store.
        SessionVault::instance().setKeychainEnabled(false);
        test::awaitTask(SessionVault::instance().load()).get();
        // An address left in storage would make the later check meaningless; removed, it can only
        // come from this test's bootstrap.
        LocalStorageCore().remove(QLatin1String(LocalStorageCore::kAppUrl));
    }
    void TearDown() override { SessionVault::instance().resetForTests(); }

    // Runs one bootstrap with a new controller and returns the routes it asked for. An empty list
    // means the error view or a timeout.
    QStringList bootstrap()
    {
        QStringList routes;
        auto services = SplashController::defaultServices();
        services.replaceRoute = [&](const QString &r) { routes.append(r); };
        SplashController c;
        c.setServices(services);
        c.redirectPage();
        test::waitUntil([&] { return !routes.isEmpty() || c.errorShown(); }, std::chrono::seconds(30));
        return routes;
    }

    test::DemoBootstrap boot;
};

TEST_F(SplashAgainstDemo, ReachesTheLandingShellAndStoresTheServiceAddress)
{
    // Differs from the 120 expected below, so the check proves that the payload was applied.
    globalOnlinePlayInterval = 1;
    EXPECT_EQ(bootstrap(), QStringList{"/landing"});
    const auto stored = LocalStorageCore().read(QLatin1String(LocalStorageCore::kAppUrl));
    ASSERT_TRUE(stored);
    EXPECT_EQ(QString::fromStdString(stored->get<std::string>()), boot.demo.baseUrl());
    EXPECT_EQ(globalOnlinePlayInterval, 120);
    // One request for each of the three steps: nothing is skipped and nothing is asked twice.
    EXPECT_EQ(test::requestsFor(boot.demo, "api.php/"), 1);
    EXPECT_EQ(test::requestsFor(boot.demo, "bootstrap/info2.zip"), 1);
    EXPECT_EQ(test::requestsFor(boot.demo, "splash"), 1);
}

TEST_F(SplashAgainstDemo, ConfigurationStatus201GivesTheNoConnectionPage)
{
    // 201 is a success code in HTTP, yet it must be treated as a failed configuration, even with a
    // readable JSON body.
    ASSERT_TRUE(boot.demo.script(QStringLiteral("api.php/"), 201, Json{{"created", true}}));
    EXPECT_EQ(bootstrap(), QStringList{"/noInternet"});
    // The sequence stops at the configuration, before the archive is requested.
    EXPECT_EQ(test::requestsFor(boot.demo, "bootstrap/info2.zip"), 0);
}

TEST_F(SplashAgainstDemo, StoppedServiceGivesTheNoConnectionPageAndRetryAsksAgain)
{
    const QString host = boot.demo.tlsHost();
    boot.demo.stop();
    EXPECT_EQ(bootstrap(), QStringList{"/noInternet"});

    // The retry makes a new splash screen, which asks for the configuration again.
    ASSERT_TRUE(boot.start());
    EXPECT_EQ(bootstrap(), QStringList{"/landing"});
    // The first attempt met a stopped service and could not be counted, so this is the second
    // attempt's request alone.
    EXPECT_EQ(test::requestsFor(boot.demo, "api.php/"), 1);
    (void)host;
}

TEST_F(SplashAgainstDemo, HomePayloadFailureShowsTheErrorView)
{
    ASSERT_TRUE(boot.demo.script(QStringLiteral("splash"), 503, Json::object()));
    // The steps are written out instead of calling bootstrap(), which returns only the routes and
    // takes its controller, with the error flag, away.
    auto services = SplashController::defaultServices();
    QStringList routes;
    services.replaceRoute = [&](const QString &r) { routes.append(r); };
    SplashController c;
    c.setServices(services);
    c.redirectPage();
    ASSERT_TRUE(test::waitUntil([&] { return c.errorShown(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(routes.isEmpty());
}
