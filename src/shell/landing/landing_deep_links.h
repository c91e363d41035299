#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace kivorel {

// What the landing shell does with a deep link: brings the window up and, after
// a successful payment, shows the dashboard over a fresh home screen.
class LandingDeepLinks {
public:
    static QString signInFirstText() { return QStringLiteral("ابتدا وارد حساب کاربری خود شوید"); }
    static QString paymentSuccessText() { return QStringLiteral("پرداخت موفقیت آمیز. در حال فعال سازی اپلیکیشن ..."); }

    // Takes the stream's links while owner lives; links that waited for a shell
    // are handled at once, so the owner's screen stack must be ready.
    explicit LandingDeepLinks(QObject *owner);
    ~LandingDeepLinks();
    LandingDeepLinks(const LandingDeepLinks &) = delete;
    LandingDeepLinks &operator=(const LandingDeepLinks &) = delete;

    // One deep link, as the stream hands it over.
    static QCoro::Task<void> process(QString link);

private:
    QObject *m_owner;
};

} // namespace kivorel
