/*
 * Runs the start-up sequence behind the splash view. The first drawn frame leads through
 * redirectPage to getConfig, which finds the service address and then starts getHomeContentMac;
 * that applies the payload's settings and ends in the landing route, an update dialog or the error
 * view. Each step may outlive the view, so after a wait the coroutines check a QPointer to the
 * controller before using it. m_shown marks the splash as still current, and leaveFor clears it
 * for good. Outside effects go through Services, whose defaults are built here.
 */
#include "shell/splash/splash_controller.h"

#include "core/log/app_logger.h"
#include "core/state/provider.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/models/search_globals.h"
#include "data/repositories/search/search_fetch.h"
#include "data/repositories/splash/app_init_provider.h"
#include "playback/downloads/download_manager.h"
#include "shell/bootstrap/api_route_helper.h"
#include "shell/bootstrap/installation_settings.h"
#include "shell/bootstrap/splash_services.h"
#include "shell/routes/navigator.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QPointer>

#include <memory>

namespace kivorel {

namespace {

void log(const QString &text) { AppLogger::instance().log(QStringLiteral("[SplashPage] ") + text); }

// One bootstrap run loads the installation settings once for both hops.
struct SettingsCache {
    std::optional<InstallationSettings> settings;
    const InstallationSettings &get()
    {
        if (!settings)
            settings = InstallationSettings::load();
        return *settings;
    }
};

// Takes the cache by value: the coroutine frame then shares ownership, and the settings outlive
// the closure that started the request.
QCoro::Task<KivorelConfigModel> requestConfig(std::shared_ptr<SettingsCache> cache)
{
    cache->settings.reset(); // read afresh at every run
    // Every in-app download of the run names the installation's download host.
    DownloadManager::instance().setReferer(cache->get().downloadReferer);
    const ApiRouteHelper helper(cache->get());
    co_return co_await helper.getConfig();
}

QCoro::Task<std::optional<QString>> fetchArchive(std::shared_ptr<SettingsCache> cache, QString address)
{
    // Reuses the settings requestConfig loaded in the same run, as both closures share one cache;
    // get() loads only when it is still empty.
    const SplashServices services(cache->get(), [](const QString &appUrl) {
        LocalStorageCore().save(QLatin1String(LocalStorageCore::kAppUrl), nlohmann::json(appUrl.toStdString()));
    });
    co_return co_await services.manageZip(address);
}

// A fresh home payload at every bootstrap, kept for the run by its provider so the
// top bar and the categories menu read the same answer.
QCoro::Task<KivorelSplashModel> reloadHome()
{
    auto &container = state::ProviderContainer::instance();
    // Must come before future(), which could otherwise hand back the payload already kept.
    container.invalidate(kivorelSplashDataProvider);
    auto settled = container.future(kivorelSplashDataProvider);
    co_return co_await std::move(settled);
}

QCoro::Task<bool> saveTokens(QString access, QString refresh)
{
    JwtTokenHelper helper;
    co_return co_await helper.saveNewJwtTokens(access, refresh);
}

} // namespace

SplashController::Services SplashController::defaultServices()
{
    auto cache = std::make_shared<SettingsCache>();
    Services s;
    s.getConfig = [cache] { return requestConfig(cache); };
    s.manageZip = [cache](QString address) { return fetchArchive(cache, std::move(address)); };
    s.loadHome = [] { return reloadHome(); };
    s.hasSession = [] { return JwtTokenHelper().existJwtToken(); };
    s.saveTokens = [](QString a, QString r) { return saveTokens(std::move(a), std::move(r)); };
    s.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    s.exit = [](int code) { QCoreApplication::exit(code); };
    s.replaceRoute = [](const QString &route) { Navigator::instance().replaceNamed(route); };
    return s;
}

SplashController::SplashController(QObject *parent) : QObject(parent), m_services(defaultServices())
{
    log(QStringLiteral("initState: setting up the splash state"));
}

SplashController::~SplashController() = default;

QString SplashController::versionText() const
{
    // Integer division and remainder split the number: 15 gives 1 and 5, and 20 would give 2 and
    // 0.
    return QStringLiteral("ورژن %1.%2").arg(kBuildNumber / 10).arg(kBuildNumber % 10);
}

void SplashController::logLine(const QString &text) const { log(text); }

void SplashController::redirectPage()
{
    // Guards only the automatic start; retry() calls getConfig directly and so can run it again.
    if (m_started)
        return;
    m_started = true;
    log(QStringLiteral("first frame drawn: running redirectPage"));
    spawn(getConfig(), QStringLiteral("splash bootstrap"));
}

void SplashController::watchFrames(QQuickWindow *window)
{
    // Drops an earlier watch first, so a repeated call never leaves two windows connected. A null
    // window just ends the watching.
    disconnect(m_frames);
    if (!window || m_started)
        return;
    m_frames = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            disconnect(m_frames);
            redirectPage();
            emit firstFrameDrawn();
        },
        Qt::QueuedConnection);
}

void SplashController::retry()
{
    setError(false);
    spawn(getConfig(), QStringLiteral("splash bootstrap"));
}

void SplashController::leaveFor(const QString &route)
{
    // Nothing sets m_shown back to true, so the first departure wins and a later one is ignored.
    // It is cleared before replaceRoute, so code reached from that call already sees the splash as
    // left.
    if (!m_shown)
        return;
    m_shown = false;
    log(QStringLiteral("leaving for ") + route);
    m_services.replaceRoute(route);
}

void SplashController::setError(bool shown)
{
    // changed() is emitted only for a real change, so clearing an error that is not shown stays
    // silent.
    if (m_errorShown == shown)
        return;
    m_errorShown = shown;
    emit changed();
}

QCoro::Task<void> SplashController::getConfig()
{
    QPointer<SplashController> self(this);
    // The copy belongs to the coroutine frame, which keeps the callables alive if the controller
    // is destroyed during a wait.
    const Services services = m_services;
    bool failed = false;
    QString failure;
    std::optional<QString> baseAddress;
    try {
        const KivorelConfigModel config = co_await services.getConfig();
        const QString address = SplashServices::decodeZip(config.description.value_or(QString()));
        baseAddress = co_await services.manageZip(address);
    } catch (const std::exception &e) {
        // The handler only records the failure; acting on it has to wait until self has been
        // checked below.
        failed = true;
        failure = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (failed) {
        qInfo().noquote() << failure;
        log(QStringLiteral("bootstrap failed: ") + failure);
        self->leaveFor(QStringLiteral("/noInternet"));
        co_return;
    }
    // A missing address arrives as an empty optional, not as an exception, and leads to the same
    // page as a failure.
    if (!baseAddress) {
        self->leaveFor(QStringLiteral("/noInternet"));
        co_return;
    }
    log(QStringLiteral("service address found"));
    spawn(self->getHomeContentMac(), QStringLiteral("home payload"));
}

std::optional<qint64> SplashController::newestVersion(const KivorelSplashModel &payload)
{
    const QString text = QString::fromStdString(payload.versionApp.value_or("0"));
    bool ok = false;
    // Text with blanks around it skips the conversion, so ok stays false and " 16" gives nothing,
    // as does "1.6". "16" gives 16, and an absent version gives 0.
    const qint64 v = text.trimmed() == text ? text.toLongLong(&ok) : 0;
    if (!ok)
        return std::nullopt;
    return v;
}

QCoro::Task<void> SplashController::setSettings(KivorelSplashModel payload, Services services)
{
    globalOnlinePlayInterval = payload.onlineplayInterval ? int(*payload.onlineplayInterval) : 600;
    // Starts from a fresh SearchDefaults, so a year bound missing from the payload falls back to
    // the type's own default instead of keeping one set earlier.
    search::SearchDefaults years;
    if (payload.yearsMax)
        years.yearsofmax = std::to_string(*payload.yearsMax);
    if (payload.yearsMin)
        years.yearsofmin = std::to_string(*payload.yearsMin);
    search::setSearchDefaults(std::move(years));
    // A payload without "token" leaves the session as it is; an empty one ends it.
    if (services.hasSession() && payload.token) {
        const QString token = QString::fromStdString(*payload.token);
        // The payload's single token is stored as both access and refresh token. The save is
        // awaited, so the version gate comes after it.
        co_await services.saveTokens(token, token);
    }
}

QCoro::Task<void> SplashController::getHomeContentMac()
{
    QPointer<SplashController> self(this);
    if (!m_shown)
        co_return;
    setError(false);
    // The home payload's request carries the session, which the keychain may still be
    // reading at start-up (the two requests before it carry none).
    auto sessionLoaded = SessionVault::instance().whenLoaded();
    co_await std::move(sessionLoaded);
    if (!self || !self->m_shown)
        co_return;
    const Services services = m_services;
    std::optional<KivorelSplashModel> payload;
    QString failure;
    try {
        payload = co_await services.loadHome();
        // Checked again so that a payload arriving after the splash was left changes no global
        // settings. setSettings is static and takes its arguments by value, so it can finish even
        // if the controller goes during the token save.
        if (self && self->m_shown)
            co_await setSettings(*payload, services);
    } catch (const std::exception &e) {
        // setSettings may throw after the payload was assigned. Without the reset that failure
        // would pass for success and go on to the version gate.
        payload.reset();
        failure = QString::fromUtf8(e.what());
    }
    if (!self || !self->m_shown)
        co_return;
    if (!payload) {
        log(QStringLiteral("home payload failed: ") + failure);
        self->setError(true);
        co_return;
    }
    const auto newest = newestVersion(*payload);
    if (!newest) {
        log(QStringLiteral("version_app is not a whole number: ")
            + QString::fromStdString(payload->versionApp.value_or(std::string())));
        self->setError(true);
        co_return;
    }
    // With build 15, version 16 offers an update, while 15 or the 0 of an absent version goes
    // straight to the landing page.
    if (*newest > kBuildNumber) {
        // Only a value equal to 1 makes the update compulsory; an absent or different one leaves
        // it optional.
        const bool compulsory = payload->showUpdate && payload->showUpdate->toDouble() == 1.0;
        self->m_updateAddress = QString::fromStdString(payload->dllinkApp.value_or(std::string()));
        self->m_dialog = compulsory ? CompulsoryUpdate : OptionalUpdate;
        log(compulsory ? QStringLiteral("compulsory update offered") : QStringLiteral("optional update offered"));
        emit self->changed();
        // The sequence stops here without leaving; the user's choice in the dialog carries on from
        // this state.
        co_return;
    }
    self->leaveFor(QStringLiteral("/landing"));
}

void SplashController::skipUpdate()
{
    // Answers only the optional dialog, so a repeated click, or one made under the compulsory
    // dialog, cannot open the landing page.
    if (m_dialog != OptionalUpdate)
        return;
    m_dialog = NoDialog;
    emit changed();
    leaveFor(QStringLiteral("/landing"));
}

void SplashController::exitProgram()
{
    if (m_dialog != CompulsoryUpdate)
        return;
    m_dialog = NoDialog;
    emit changed();
    m_services.exit(0);
}

void SplashController::update()
{
    if (m_dialog == NoDialog)
        return;
    m_dialog = NoDialog;
    emit changed();
    // Strict parsing makes a malformed address invalid instead of letting QUrl repair it. QUrl
    // lowercases the scheme, so "HTTPS" also passes the comparison below.
    const QUrl url(m_updateAddress, QUrl::StrictMode);
    // Only a secure web address is handed to the desktop.
    const bool safe = url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
    if (!safe)
        log(QStringLiteral("update address refused (not https)"));
    // The short circuit keeps a refused address from openUrl, and a refusal by the desktop ends in
    // the same message.
    if (!safe || !m_services.openUrl(url)) {
        qInfo().noquote() << "Could not launch " + m_updateAddress + ", consider prompting the user to install ADM.";
        // The dialog is gone: the user learns why nothing opened.
        SnackMixin::instance().showError(kUpdateNotOpenedText);
    }
}

} // namespace kivorel
