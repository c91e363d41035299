#include "landing/landing_deep_links.h"

#include "landing/landing_controller.h"
#include "landing/session.h"
#include "platform/deep_links.h"
#include "state/screens.h"
#include "ui/busy_overlay.h"
#include "ui/snack_mixin.h"
#include "util/spawn.h"

#include <QDebug>

namespace kivorel {

LandingDeepLinks::LandingDeepLinks(QObject *owner) : m_owner(owner)
{
    DeepLinks::instance().subscribe(owner, [](const QString &link) {
        spawn(process(link), QStringLiteral("deep link"));
    });
}

LandingDeepLinks::~LandingDeepLinks()
{
    DeepLinks::instance().unsubscribe(m_owner);
}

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
    // A failed payment never counts, though "unsuccesful" holds the word.
    if (!DeepLinks::reportsSuccessfulPayment(link))
        co_return;
    SnackMixin::instance().showSuccess(paymentSuccessText());
    auto stack = state::ProviderContainer::instance().read(screensProvider);
    stack->clearAllAndGoToHome();
    BusyOverlay::instance().show();
    stack->addScreen(SessionTest().signedIn() ? LandingController::dashboardPage() : LandingController::signInPage(),
                     false);
}

} // namespace kivorel
