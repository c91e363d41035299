#include "shell/landing/landing_deep_links.h"

#include "core/log/app_logger.h"
#include "core/platform/deep_links.h"
#include "core/state/screens.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/spawn.h"
#include "data/repositories/user/user_detail_provider.h"
#include "shell/landing/landing_controller.h"
#include "shell/landing/session.h"

#include <QDebug>
#include <QUrl>

namespace kivorel {

LandingDeepLinks::LandingDeepLinks(QObject *owner) : m_owner(owner)
{
    DeepLinks::instance().subscribe(owner,
                                    [](const QString &link) { spawn(process(link), QStringLiteral("deep link")); });
}

LandingDeepLinks::~LandingDeepLinks() { DeepLinks::instance().unsubscribe(m_owner); }

QCoro::Task<void> LandingDeepLinks::process(QString link)
{
    if (link.isEmpty()) {
        qInfo("Uri is empty or null");
        co_return;
    }
    qInfo().noquote() << "Processing deep link:" << link;
    auto &window = ShellWindow::current();
    if (window.isMinimized())
        window.restore();
    window.focus();
    if (!SessionTest().signedIn()) {
        SnackMixin::instance().showError(signInFirstText());
        co_return;
    }
    // Only the return of a payment page this run's checkout opened counts: any local
    // program can hand over a link. Logged without its query, which names the user.
    if (!DeepLinks::instance().takePaymentReturn(link)) {
        const QUrl url(link);
        AppLogger::instance().log(QStringLiteral("[deep link] ignored, not a return the checkout opened: ")
                                  + url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo));
        co_return;
    }
    // A failed payment never counts, though "unsuccesful" holds the word.
    if (!DeepLinks::reportsSuccessfulPayment(link))
        co_return;
    // Success is told once the service's record of the user has been read again.
    try {
        auto fetch = kivorelUserDetailData();
        co_await std::move(fetch);
    } catch (const std::exception &e) {
        qInfo().noquote() << "The user record could not be read after the payment:" << e.what();
        SnackMixin::instance().showError(QStringLiteral("خطای ناشناخته از سرور"));
        co_return;
    }
    if (!SessionTest().signedIn())
        co_return;
    state::ProviderContainer::instance().invalidate(kivorelUserDetailDataProvider);
    SnackMixin::instance().showSuccess(paymentSuccessText());
    auto stack = state::ProviderContainer::instance().read(screensProvider);
    stack->clearAllAndGoToHome();
    BusyOverlay::instance().show();
    stack->addScreen(SessionTest().signedIn() ? LandingController::dashboardPage() : LandingController::signInPage(),
                     false);
}

} // namespace kivorel
