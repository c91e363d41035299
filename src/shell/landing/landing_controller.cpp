/*
 * Backs the landing shell's QML with window, close, side bar and navigation actions on top of
 * process-wide state providers. The constructor sets watches that turn provider changes into
 * notify signals. Actions then write a flag or change the screen stack, and the watches report the
 * result back to QML. A close starts in requestClose() or in the filtered window event, and both
 * ask mayClose(). When downloads hold it up, confirmClose() stores them and closes with m_closing
 * set, which lets the event through. SettingsOverlayEntry is a separate process-wide object
 * holding whether the settings panel is shown.
 */
#include "shell/landing/landing_controller.h"

#include "data/repositories/splash/app_init_provider.h"

#include "core/pages/page_registry.h"
#include "core/platform/window_manager.h"
#include "core/state/shell_downloads.h"
#include "core/util/spawn.h"
#include "shell/landing/landing_deep_links.h"
#include "shell/landing/session.h"
#include "shell/shell_module.h"

#include <QCloseEvent>
#include <QQmlEngine>
#include <QWindow>

#include <algorithm>

namespace kivorel {

namespace {

class WindowManagerWindow final : public ShellWindow {
public:
    bool isMinimized() const override { return WindowManager::instance().isMinimized(); }
    bool isFullScreen() const override { return WindowManager::instance().isFullScreen(); }
    void setFullScreen(bool on) override { WindowManager::instance().setFullScreen(on); }
    void minimize() override { WindowManager::instance().minimize(); }
    void restore() override { WindowManager::instance().restore(); }
    void focus() override { WindowManager::instance().focus(); }
    void close() override { WindowManager::instance().close(); }
    void startDrag() override { WindowManager::instance().startDrag(); }
};

// Not owned, and null selects the real window. A test must set it back to null before its fake
// dies, because current() dereferences it.
ShellWindow *g_testWindow = nullptr;

// Erases the watch's type so that one vector can hold watches of different providers. The
// shared_ptr still destroys the real Watch type when the vector goes.
template <class P>
std::shared_ptr<void> watchFlag(const P &provider, QPointer<LandingController> self)
{
    return std::make_shared<decltype(state::ProviderContainer::instance().watch(provider))>(
        state::ProviderContainer::instance().watch(provider, [self] {
            // The QPointer turns null when the controller is destroyed, so a late callback emits
            // nothing.
            if (self)
                emit self->flagsChanged();
        }));
}

void setFlag(const state::StateProvider<bool> &provider, bool value)
{
    state::ProviderContainer::instance().read(provider)->set(value);
}

bool flag(const state::StateProvider<bool> &provider)
{
    return state::ProviderContainer::instance().read(provider)->state();
}

} // namespace

ShellWindow &ShellWindow::current()
{
    static WindowManagerWindow real;
    return g_testWindow ? *g_testWindow : real;
}

void ShellWindow::setForTests(ShellWindow *window) { g_testWindow = window; }

ScreenSpec LandingController::signInPage() { return ScreenSpec::route(QStringLiteral("SignInUpPage")); }

ScreenSpec LandingController::dashboardPage() { return ScreenSpec::route(QStringLiteral("DashboardPage")); }

LandingController::LandingController(QObject *parent) : QObject(parent)
{
    // pageUrl() is static and can run without a controller, so both places register the pages
    // before they resolve a route.
    shell::registerPages();
    auto &c = state::ProviderContainer::instance();
    QPointer<LandingController> self(this);
    m_watches.push_back(watchFlag(showCategoriesWidgetProvider, self));
    m_watches.push_back(watchFlag(showSearchWidgetProvider, self));
    m_watches.push_back(watchFlag(sideBarIsOpenProvider, self));
    m_watches.push_back(watchFlag(showDashboardWidgetProvider, self));
    // Must be set before the first screens() call below, which dereferences this watch's state.
    m_screens = c.watch(screensProvider, [self] {
        if (self)
            emit self->screensChanged();
    });
    // A new shell follows a restart of the view tree, which sign-in, sign-out and
    // the forced logout all make: the user box reads the session as it is now.
    c.invalidate(jwtTokenProvider);
    m_signedIn = c.watch(jwtTokenProvider, [self] {
        if (self)
            emit self->sessionChanged();
    });
    // loggedInUserIDProvider itself watches jwtTokenProvider, so the invalidation above reaches
    // the user id too.
    m_userId = c.watch(loggedInUserIDProvider, [self] {
        if (self)
            emit self->sessionChanged();
    });
    m_watches.push_back(
        std::make_shared<decltype(c.watch(kivorelSplashDataProvider))>(c.watch(kivorelSplashDataProvider, [self] {
            if (self)
                emit self->bannerChanged();
        })));
    // Only the starting value; toggleFullScreen() compares against it to decide whether to signal.
    m_fullScreen = ShellWindow::current().isFullScreen();

    // The stack holds exactly a home screen, also when it survived a restart.
    screens().addScreen(ScreenSpec::home(), true);
    // Links that waited for a shell are handled over the fresh home screen.
    m_deepLinks = std::make_unique<LandingDeepLinks>(this);
    // Without a window there is no filter, and closing is then checked only through
    // requestClose().
    if (QWindow *window = WindowManager::instance().window()) {
        m_filteredWindow = window;
        window->installEventFilter(this);
    }
}

LandingController::~LandingController()
{
    // Ends the link subscription first, while the QObject it was registered under is still whole.
    m_deepLinks.reset();
    if (m_filteredWindow)
        m_filteredWindow->removeEventFilter(this);
}

ScreensNotifier &LandingController::screens() const { return *m_screens.state(); }

bool LandingController::sideBarOpen() const { return flag(sideBarIsOpenProvider); }
QString LandingController::homeBanner() const
{
    const auto value = state::ProviderContainer::instance().read(kivorelSplashDataProvider);
    if (!value.hasValue() || !value.value().messageHomePage)
        return {};
    return QString::fromStdString(*value.value().messageHomePage);
}

bool LandingController::showSearch() const { return flag(showSearchWidgetProvider); }
bool LandingController::showCategories() const { return flag(showCategoriesWidgetProvider); }
bool LandingController::showDashboard() const { return flag(showDashboardWidgetProvider); }
int LandingController::screenCount() const { return screens().lenghtOfScreens(); }
bool LandingController::signedInShown() const { return m_signedIn.state(); }
QString LandingController::userId() const { return m_userId.state(); }

QUrl LandingController::pageUrl(const QString &route)
{
    shell::registerPages();
    return ScreenSpec::route(route).url;
}

void LandingController::startDrag() { ShellWindow::current().startDrag(); }

// Takes the direction from the window, not from m_fullScreen, so a change made elsewhere is
// respected. If the window left full screen by itself while m_fullScreen is still true, next is
// true: the window goes back to full screen and no signal is sent, as the property already says
// so.
void LandingController::toggleFullScreen()
{
    auto &window = ShellWindow::current();
    const bool next = !window.isFullScreen();
    window.setFullScreen(next);
    if (m_fullScreen != next) {
        m_fullScreen = next;
        emit fullScreenChanged();
    }
}

void LandingController::minimize()
{
    // A window restored later must not come back in full screen.
    if (ShellWindow::current().isFullScreen())
        toggleFullScreen();
    ShellWindow::current().minimize();
}

// The gate for both ways of closing, with a side effect: a refusal also raises the question. With
// two tasks and nothing confirmed it sets askingToClose and returns false; with no tasks, or once
// m_closing is set, it returns true.
bool LandingController::mayClose()
{
    if (m_closing)
        return true;
    ShellDownloads *downloads = ShellDownloads::installed();
    if (!downloads || downloads->taskCount() == 0)
        return true;
    setAskingToClose(true);
    return false;
}

void LandingController::requestClose()
{
    if (!mayClose())
        return;
    // Set before close(), because the resulting close event comes back through eventFilter(),
    // which asks mayClose() again.
    m_closing = true;
    ShellWindow::current().close();
}

void LandingController::confirmClose()
{
    // Needs an open question, and m_storing keeps a second click from starting a second store.
    if (!m_askingToClose || m_storing)
        return;
    m_storing = true;
    spawn(pauseStoreAndClose(), QStringLiteral("closing"));
}

QCoro::Task<void> LandingController::pauseStoreAndClose()
{
    QPointer<LandingController> self(this);
    if (ShellDownloads *downloads = ShellDownloads::installed()) {
        try {
            co_await downloads->pauseAndStoreAll();
        } catch (const std::exception &e) {
            // A failed store does not keep the window open.
            qWarning("Storing the download tasks failed: %s", e.what());
        }
    }
    // The controller may be destroyed during the await. From here on only self may be used, and
    // without it the window is not closed.
    if (!self)
        co_return;
    self->m_storing = false;
    // Lets the close event pass even when tasks are still counted, as after a failed store.
    self->m_closing = true;
    ShellWindow::current().close();
}

void LandingController::cancelClose()
{
    // Ignored once storing has begun, since that run ends by closing the window.
    if (!m_storing)
        setAskingToClose(false);
}

void LandingController::setAskingToClose(bool on)
{
    if (m_askingToClose == on)
        return;
    m_askingToClose = on;
    emit askingToCloseChanged();
}

bool LandingController::eventFilter(QObject *watched, QEvent *event)
{
    // mayClose() stands last because it can raise the question; other events and other objects
    // must not reach it.
    if (watched == m_filteredWindow && event->type() == QEvent::Close && !mayClose()) {
        // An ignored close event keeps the window open, and returning true stops it from going any
        // further.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void LandingController::toggleSideBar() { setFlag(sideBarIsOpenProvider, !sideBarOpen()); }

void LandingController::setShowCategories(bool show)
{
    if (show != showCategories())
        setFlag(showCategoriesWidgetProvider, show);
}

void LandingController::toggleCategories() { setFlag(showCategoriesWidgetProvider, !showCategories()); }

// Resets three of the four flags; the side bar stays as it is.
void LandingController::tapOutside()
{
    setFlag(showCategoriesWidgetProvider, false);
    setFlag(showSearchWidgetProvider, false);
    setFlag(showDashboardWidgetProvider, false);
}

void LandingController::back() { screens().removeScreen(); }

void LandingController::goHome() { screens().clearAllAndGoToHome(); }

void LandingController::open(const QString &route, const QVariantMap &arguments)
{
    const pages::PageEntry *entry = pages::PageRegistry::instance().find(route);
    // An unknown route takes this branch too, leaving ScreenSpec::route() to deal with it. The
    // false keeps the screens below, where the constructor passes true to start over.
    if (!entry || !entry->needsSession) {
        screens().addScreen(ScreenSpec::route(route, arguments), false);
        return;
    }
    SessionTest session;
    // The storage is asked here instead of m_signedIn, which holds the provider's last computed
    // value. When signed out, the wanted route and its arguments are dropped.
    if (!session.signedIn()) {
        screens().addScreen(signInPage(), false);
        return;
    }
    QVariantMap args = arguments;
    const auto &declared = entry->args;
    const auto isFlag = [](const pages::PageArg &a) { return a.key == QLatin1String("isLoggedIn"); };
    // Added only for a page that declares the argument, and it replaces what the caller sent: {id:
    // 5, isLoggedIn: false} becomes {id: 5, isLoggedIn: true} while signed in.
    if (std::any_of(declared.begin(), declared.end(), isFlag))
        args.insert(QStringLiteral("isLoggedIn"), session.signedIn());
    screens().addScreen(ScreenSpec::route(route, args), false);
}

void LandingController::userBoxClicked()
{
    setFlag(showDashboardWidgetProvider, false);
    if (SessionTest().signedIn())
        screens().addScreen(dashboardPage(), false);
    else
        screens().addScreen(signInPage(), false);
}

void LandingController::footButton(const QString &route)
{
    setFlag(showDashboardWidgetProvider, false);
    open(route);
}

void LandingController::openSettingsOverlay()
{
    setFlag(showDashboardWidgetProvider, false);
    if (!SessionTest().signedIn()) {
        screens().addScreen(signInPage(), false);
        return;
    }
    SettingsOverlayEntry::instance().insert();
}

QCoro::Task<void> LandingController::processDeepLink(QString link)
{
    return LandingDeepLinks::process(std::move(link));
}

SettingsOverlayEntry &SettingsOverlayEntry::instance()
{
    // Allocated once and not deleted, so it outlives each QML engine that uses it.
    static auto *entry = new SettingsOverlayEntry;
    return *entry;
}

SettingsOverlayEntry *SettingsOverlayEntry::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could take ownership and delete the shared object.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

// Signals on each call, even when already inserted, while remove() signals only on a real change.
void SettingsOverlayEntry::insert()
{
    m_inserted = true;
    emit changed();
}

void SettingsOverlayEntry::remove()
{
    if (!m_inserted)
        return;
    m_inserted = false;
    emit changed();
}

} // namespace kivorel
