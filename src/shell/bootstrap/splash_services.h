#pragma once

#include "core/util/scheduler.h"
#include "shell/bootstrap/installation_settings.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace kivorel {

// The second and third hops of the service-address discovery: unscramble the
// archive address, fetch the password-protected archive and store the service's
// base address it names.
class SplashServices {
public:
    // Stores the final base address under "appURL" (the preferences store, or a
    // test double). Throws to report a failed write.
    using AppUrlWriter = std::function<void(const QString &appUrl)>;

    static constexpr std::chrono::seconds kDownloadTimeout{60};
    static constexpr qint64 kMaxArchiveBytes = 1024 * 1024;
    static constexpr qint64 kMaxEntryBytes = 256 * 1024;

    // The writer and the scheduler must outlive every call.
    SplashServices(InstallationSettings settings, AppUrlWriter writer, Scheduler &scheduler = Scheduler::system());

    // base64url -> UTF-8 text -> reversed -> base64url -> UTF-8 text. The empty
    // text gives the empty text. Throws BootstrapError on malformed input.
    static QString decodeZip(const QString &scrambled);

    // Downloads the archive (status 200, time-out, size cap), reads its first
    // entry in memory, takes "supportAddress", stores its substituted form through
    // the writer and returns it as read. Any failure prints its text and gives
    // nothing; the writer is then not called.
    QCoro::Task<std::optional<QString>> manageZip(QString address) const;

    // The "supportAddress" text of the archive's first entry. Throws BootstrapError
    // for a damaged or empty archive, a wrong password, a CRC mismatch, or a
    // missing or non-text value.
    static QString readSupportAddress(const QByteArray &archive, const QString &password);

    // A base address may receive the session only over https, or on this machine.
    static bool isAcceptableBaseAddress(const QString &address);

private:
    InstallationSettings m_settings;
    AppUrlWriter m_writer;
    Scheduler *m_scheduler;
};

} // namespace kivorel
