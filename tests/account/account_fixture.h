#pragma once

// Shared steps of the account tests: what the message bars and the busy overlay
// showed, and every console line, so a test can look for a leaked secret.

#include "net_fixture.h"

#include "core/app/velmorin_app.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/ui/busy_overlay.h"
#include "core/ui/snack_mixin.h"
#include "core/util/scheduler.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QStringList>

namespace kivorel::test {

// Every message bar, busy-overlay error and console line while it lives; the
// diagnostics category is switched on so its lines are seen too.
class Witness {
public:
    Witness()
    {
        s_lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("kivorel.api.diagnostics.debug=true"));
        m_previous = qInstallMessageHandler(&Witness::capture);
        clearBars();
        SnackMixin::instance().setScheduler(&m_clock);
        m_snack = QObject::connect(&SnackMixin::instance(), &SnackMixin::changed, [this] {
            const auto &s = SnackMixin::instance();
            if (s.isVisible())
                bars << (s.isError() ? QStringLiteral("error: ") : QStringLiteral("success: ")) + s.text();
        });
        m_busy = QObject::connect(&BusyOverlay::instance(), &BusyOverlay::changed, [this] {
            const auto &b = BusyOverlay::instance();
            if (b.isError() && (overlayErrors.isEmpty() || overlayErrors.back() != b.message()))
                overlayErrors << b.message();
        });
    }
    ~Witness()
    {
        QObject::disconnect(m_snack);
        QObject::disconnect(m_busy);
        clearBars(); // no bar keeps a timer of this clock
        SnackMixin::instance().setScheduler(nullptr);
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static void clearBars()
    {
        for (int i = 0; i < 100 && SnackMixin::instance().isVisible(); ++i)
            SnackMixin::instance().dismissCurrent();
    }
    // Lets the queued bars through.
    void nextBar() { m_clock.advance(std::chrono::seconds(5)); }
    static QStringList lines() { return s_lines; }
    // Whether any bar, overlay message or console line holds `secret`.
    bool leaked(const QString &secret) const
    {
        if (secret.isEmpty())
            return false;
        const QStringList *lists[] = {&bars, &overlayErrors, &s_lines};
        for (const QStringList *list : lists)
            for (const QString &line : *list)
                if (line.contains(secret))
                    return true;
        return false;
    }

    QStringList bars;
    QStringList overlayErrors;

private:
    static void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        s_lines << QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + message;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
    FakeScheduler m_clock;
    QMetaObject::Connection m_snack;
    QMetaObject::Connection m_busy;
};

// The stored session as the client sees it.
struct StoredSession {
    std::optional<nlohmann::json> userId;
    QString access;
    QString refresh;

    static StoredSession read()
    {
        StoredSession s;
        s.userId = LocalStorageCore().read(QString::fromLatin1(LocalStorageCore::kUserId));
        const auto access = LocalStorageCore().read(QString::fromLatin1(LocalStorageCore::kAccessToken));
        const auto refresh = LocalStorageCore().read(QString::fromLatin1(LocalStorageCore::kRefreshToken));
        s.access = access && access->is_string() ? QString::fromStdString(access->get<std::string>()) : QString();
        s.refresh = refresh && refresh->is_string() ? QString::fromStdString(refresh->get<std::string>()) : QString();
        return s;
    }
};

} // namespace kivorel::test
