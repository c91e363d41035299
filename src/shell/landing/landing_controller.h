#pragma once

#include "core/state/screens.h"
#include "shell/landing/shell_flags.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace kivorel {

class LandingDeepLinks;

// The window as the shell uses it; tests give a recording fake.
class ShellWindow {
public:
    virtual ~ShellWindow() = default;
    virtual bool isMinimized() const = 0;
    virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual void focus() = 0;
    virtual void close() = 0;
    virtual void startDrag() = 0;

    // The window manager's window; what every shell uses unless a test set another.
    static ShellWindow &current();
    static void setForTests(ShellWindow *window);
};

// The landing shell's logic: title strip, top bar, side bar and user box
// actions, the close confirmation; deep links go to LandingDeepLinks while it
// lives. One lives per LandingPage.
class LandingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The shell's flags, kept across restarts of the view tree (see shell_flags.h).
    // The search pill and the categories menu read theirs here.
    Q_PROPERTY(bool sideBarOpen READ sideBarOpen NOTIFY flagsChanged)
    Q_PROPERTY(bool showSearch READ showSearch NOTIFY flagsChanged)
    Q_PROPERTY(bool showCategories READ showCategories WRITE setShowCategories NOTIFY flagsChanged)
    Q_PROPERTY(bool showDashboard READ showDashboard NOTIFY flagsChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY fullScreenChanged)
    Q_PROPERTY(int screenCount READ screenCount NOTIFY screensChanged)
    Q_PROPERTY(bool backVisible READ backVisible NOTIFY screensChanged)
    Q_PROPERTY(bool askingToClose READ askingToClose NOTIFY askingToCloseChanged)
    Q_PROPERTY(bool signedInShown READ signedInShown NOTIFY sessionChanged)
    Q_PROPERTY(QString userId READ userId NOTIFY sessionChanged)
    // The home payload's "message_home_page"; empty while it loads, after an error or when absent.
    Q_PROPERTY(QString homeBanner READ homeBanner NOTIFY bannerChanged)

public:
    // Pages the shell opens.
    static ScreenSpec signInPage();
    static ScreenSpec dashboardPage();

    explicit LandingController(QObject *parent = nullptr);
    ~LandingController() override;

    bool sideBarOpen() const;
    bool showSearch() const;
    bool showCategories() const;
    void setShowCategories(bool show);
    bool showDashboard() const;
    bool fullScreen() const { return m_fullScreen; }
    int screenCount() const;
    bool backVisible() const { return screenCount() != 1; }
    bool askingToClose() const { return m_askingToClose; }
    bool signedInShown() const;
    QString userId() const;
    QString homeBanner() const;

    // The page of a registered route that takes no arguments, for a Loader.
    Q_INVOKABLE static QUrl pageUrl(const QString &route);

    // Title strip.
    Q_INVOKABLE void startDrag();
    Q_INVOKABLE void minimize();
    Q_INVOKABLE void toggleFullScreen();
    // Close button: closes at once without download tasks, otherwise asks.
    Q_INVOKABLE void requestClose();
    Q_INVOKABLE void confirmClose();
    Q_INVOKABLE void cancelClose();

    // Top bar and content area.
    Q_INVOKABLE void toggleSideBar();
    Q_INVOKABLE void toggleCategories();
    Q_INVOKABLE void tapOutside();
    Q_INVOKABLE void back();
    Q_INVOKABLE void goHome();
    // Pushes the page registered as route. One that needs a session is pushed when
    // signed in (asked now), the sign-in page otherwise; it gets the answer as its
    // "isLoggedIn" argument when it takes one.
    Q_INVOKABLE void open(const QString &route, const QVariantMap &arguments = {});
    // Side bar: the user box and the foot buttons first reset the dashboard flag.
    Q_INVOKABLE void userBoxClicked();
    Q_INVOKABLE void footButton(const QString &route);
    Q_INVOKABLE void openSettingsOverlay();

    // One deep link, as the stream hands it over (LandingDeepLinks::process).
    QCoro::Task<void> processDeepLink(QString link);

    // The window's close event passes only through here.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void flagsChanged();
    void fullScreenChanged();
    void screensChanged();
    void askingToCloseChanged();
    void sessionChanged();
    void bannerChanged();

private:
    bool mayClose();
    QCoro::Task<void> pauseStoreAndClose();
    void setAskingToClose(bool on);
    ScreensNotifier &screens() const;

    std::vector<std::shared_ptr<void>> m_watches;
    state::Watch<std::shared_ptr<ScreensNotifier>> m_screens;
    state::Watch<bool> m_signedIn;
    state::Watch<QString> m_userId;
    std::unique_ptr<LandingDeepLinks> m_deepLinks;
    QPointer<QObject> m_filteredWindow;
    bool m_fullScreen = false;
    bool m_askingToClose = false;
    bool m_closing = false;
    bool m_storing = false;
};

// The stored handle of the player-settings panel laid over the whole window.
class SettingsOverlayEntry : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsOverlay)
    QML_SINGLETON
    Q_PROPERTY(bool inserted READ inserted NOTIFY changed)

public:
    static SettingsOverlayEntry &instance();
    static SettingsOverlayEntry *create(QQmlEngine *, QJSEngine *);
    bool inserted() const { return m_inserted; }
    Q_INVOKABLE void insert();
    // Removes the stored entry, when there is one (the panel's click area and back arrow).
    Q_INVOKABLE void remove();

signals:
    void changed();

private:
    // Not an inherited constructor: that one stays public, and QML would then make an
    // instance of its own instead of asking create() for the process-wide one.
    SettingsOverlayEntry() = default;
    bool m_inserted = false;
};

// The process-wide handle, as other code names it.
inline SettingsOverlayEntry &settingsOverlayEntry() { return SettingsOverlayEntry::instance(); }

} // namespace kivorel
