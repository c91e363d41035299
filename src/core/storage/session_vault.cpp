#include "core/storage/session_vault.h"

#include "core/log/app_logger.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/preferences_file.h"
#include "core/util/spawn.h"

#include <QLibrary>
#include <QSettings>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>
#include <type_traits>

namespace kivorel {

namespace {

const QStringList &secretKeys()
{
    static const QStringList keys{QString::fromLatin1(LocalStorageCore::kAccessToken),
                                  QString::fromLatin1(LocalStorageCore::kRefreshToken)};
    return keys;
}

// A keychain job timed out in this process: every later one would wait as long
// behind it, so the file is used for the rest of the run, however often loaded.
bool g_keychainSilent = false;

bool keychainAnswered(QKeychain::Error error)
{
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

} // namespace

struct SessionVault::JobResult {
    bool finished = false; // false: the time-out came first
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Runs a keychain job to its end or to the time-out. The wait is set up before
// start(), since a backend may finish the job at once. A job still running at the
// time-out stays with the backend, which calls back into it, so it deletes itself
// whenever it ends. The keychain runs one job at a time: once a job stalls, every
// later one would wait behind it, so the caller stops using the keychain.
template <typename Job>
QCoro::Task<SessionVault::JobResult> SessionVault::runJob(Job *job)
{
    job->setAutoDelete(false);
    auto finished = qCoro(job, &QKeychain::Job::finished, m_jobTimeout);
    job->start();
    const auto done = co_await std::move(finished);
    JobResult result;
    if (!done) {
        job->setAutoDelete(true);
        co_return result;
    }
    result.finished = true;
    result.error = job->error();
    if constexpr (std::is_same_v<Job, QKeychain::ReadPasswordJob>)
        result.text = job->textData();
    job->deleteLater();
    co_return result;
}

SessionVault::SessionVault()
{
    m_service = qEnvironmentVariable("KIVOREL_KEYCHAIN_SERVICE");
    if (m_service.isEmpty())
        m_service = QStringLiteral("Kivorel");
}

SessionVault &SessionVault::instance()
{
    static SessionVault vault;
    return vault;
}

void SessionVault::resetForTests()
{
    m_values.clear();
    m_loaded = false;
    m_loading = false;
    m_mode = Mode::Keychain;
}

namespace {

struct LoadAwaiter {
    bool ready;
    std::vector<std::coroutine_handle<>> *waiters;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<> h) { waiters->push_back(h); }
    void await_resume() const noexcept { }
};

} // namespace

void SessionVault::preloadKeychainLibrary()
{
#if defined(Q_OS_LINUX)
    // The Secret Service client the keychain opens by this name with its first job; the
    // library stays loaded for the run either way.
    (void)QtConcurrent::run([] { QLibrary(QStringLiteral("secret-1"), 0).load(); });
#endif
}

QCoro::Task<void> SessionVault::whenLoaded() { co_await LoadAwaiter{!m_loading, &m_waiters}; }

void SessionVault::finishLoad()
{
    m_loaded = true;
    m_loading = false;
    // A resumed waiter may start another load: it gets a list of its own.
    auto waiters = std::move(m_waiters);
    m_waiters.clear();
    for (auto h : waiters)
        h.resume();
}

QCoro::Task<void> SessionVault::load()
{
    m_loading = true;
    m_values.clear();
    auto &prefs = detail::preferences();
    // Once silent, the keychain is not asked again, nor is the fallback logged again.
    const bool silent = g_keychainSilent;
    bool keychain = m_keychainEnabled && !silent;
    Failure why = Failure::Unanswered;
    QHash<QString, QString> found;
    if (keychain) {
        for (const QString &key : secretKeys()) {
            auto reading = readKeychain(key);
            const JobResult read = co_await std::move(reading);
            if (!read.finished || !keychainAnswered(read.error)) {
                keychain = false;
                why = read.finished ? Failure::Unanswered : Failure::TimedOut;
                break;
            }
            if (read.error == QKeychain::NoError)
                found.insert(key, read.text);
        }
    }
    if (!keychain) {
        m_mode = Mode::PreferencesFile;
        for (const QString &key : secretKeys()) {
            if (prefs.contains(key))
                m_values.insert(key, prefs.value(key).toString());
        }
        if (!silent)
            logFallback(why);
        finishLoad();
        co_return;
    }

    m_mode = Mode::Keychain;
    m_values = found;
    // A session left in the file by an earlier run without a keychain moves over.
    // Until the keychain gives it back, the file keeps it.
    QStringList moving;
    for (const QString &key : secretKeys()) {
        if (!prefs.contains(key))
            continue;
        if (!m_values.contains(key)) {
            m_values.insert(key, prefs.value(key).toString());
            moving.append(key);
        } else {
            prefs.remove(key); // the keychain's copy is newer
        }
    }
    for (const QString &key : moving) {
        auto moving = moveToKeychain(key, m_values.value(key));
        const bool moved = co_await std::move(moving);
        if (m_mode != Mode::Keychain)
            break; // moveToKeychain fell back to the file, which keeps everything
        if (moved)
            prefs.remove(key);
    }
    detail::syncPreferences();
    finishLoad();
}

void SessionVault::logFallback(Failure why)
{
    if (why == Failure::TimedOut)
        g_keychainSilent = true;
    QString reason;
    switch (why) {
    case Failure::Unanswered:
        reason = QStringLiteral("No system keychain answered");
        break;
    case Failure::Refused:
        reason = QStringLiteral("The system keychain refused to keep the session");
        break;
    case Failure::TimedOut:
        reason = QStringLiteral("The system keychain did not answer within %1 ms").arg(m_jobTimeout.count());
        break;
    }
    AppLogger::instance().log(
        QStringLiteral("[session] %1; the session is kept in the owner-only preferences file").arg(reason));
}

void SessionVault::fallBackToFile(Failure why)
{
    if (m_mode == Mode::PreferencesFile)
        return;
    m_mode = Mode::PreferencesFile;
    auto &prefs = detail::preferences();
    for (const QString &key : secretKeys()) {
        if (m_values.contains(key))
            prefs.setValue(key, m_values.value(key));
        else
            prefs.remove(key);
    }
    detail::syncPreferences();
    logFallback(why);
}

QCoro::Task<SessionVault::JobResult> SessionVault::readKeychain(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    auto running = runJob(job);
    co_return co_await std::move(running);
}

QCoro::Task<SessionVault::JobResult> SessionVault::writeKeychain(QString key, QString encoded)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(encoded);
    auto running = runJob(job);
    co_return co_await std::move(running);
}

QCoro::Task<SessionVault::JobResult> SessionVault::deleteKeychain(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    auto running = runJob(job);
    co_return co_await std::move(running);
}

// Writes and reads back; on any failure the file takes the whole session.
QCoro::Task<bool> SessionVault::moveToKeychain(QString key, QString encoded)
{
    auto writing = writeKeychain(key, encoded);
    const JobResult written = co_await std::move(writing);
    if (!written.finished || written.error != QKeychain::NoError) {
        fallBackToFile(written.finished ? Failure::Refused : Failure::TimedOut);
        co_return false;
    }
    auto reading = readKeychain(key);
    const JobResult check = co_await std::move(reading);
    if (!check.finished || check.error != QKeychain::NoError || check.text != encoded) {
        fallBackToFile(check.finished ? Failure::Refused : Failure::TimedOut);
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> SessionVault::store(QString key, QString encoded)
{
    m_values.insert(key, encoded);
    if (m_mode == Mode::Keychain) {
        auto writing = writeKeychain(key, encoded);
        const JobResult written = co_await std::move(writing);
        if (written.finished && written.error == QKeychain::NoError)
            co_return true;
        fallBackToFile(written.finished ? Failure::Refused : Failure::TimedOut);
        co_return detail::syncPreferences();
    }
    detail::preferences().setValue(key, encoded);
    co_return detail::syncPreferences();
}

QCoro::Task<bool> SessionVault::erase(QString key)
{
    m_values.remove(key);
    if (m_mode == Mode::Keychain) {
        auto erasing = deleteKeychain(key);
        const JobResult erased = co_await std::move(erasing);
        if (!erased.finished)
            fallBackToFile(Failure::TimedOut);
        co_return erased.finished &&keychainAnswered(erased.error);
    }
    detail::preferences().remove(key);
    co_return detail::syncPreferences();
}

QCoro::Task<void> SessionVault::storeQuietly(QString key, QString encoded)
{
    auto storing = store(std::move(key), std::move(encoded));
    co_await std::move(storing);
}

QCoro::Task<void> SessionVault::eraseQuietly(QString key)
{
    auto erasing = erase(std::move(key));
    co_await std::move(erasing);
}

void SessionVault::storeLater(const QString &key, const QString &encoded)
{
    spawn(storeQuietly(key, encoded), QStringLiteral("keeping the session"));
}

void SessionVault::eraseLater(const QString &key) { spawn(eraseQuietly(key), QStringLiteral("removing the session")); }

} // namespace kivorel
