#include "storage/session_vault.h"

#include "log/app_logger.h"
#include "storage/local_storage_core.h"
#include "storage/preferences_file.h"

#include <QSettings>

#include <memory>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace kivorel {

namespace {

struct DeleteLater {
    void operator()(QObject *o) const { o->deleteLater(); }
};

const QStringList &secretKeys()
{
    static const QStringList keys{QString::fromLatin1(LocalStorageCore::kAccessToken),
                                  QString::fromLatin1(LocalStorageCore::kRefreshToken)};
    return keys;
}

// Runs a keychain job to its end. The wait is set up before start(), since a
// backend may finish the job at once; the caller deletes the job.
QCoro::Task<void> runJob(QKeychain::Job *job)
{
    job->setAutoDelete(false);
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;
}

bool keychainAnswered(QKeychain::Error error)
{
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

} // namespace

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
    m_mode = Mode::Keychain;
}

QCoro::Task<void> SessionVault::load()
{
    m_values.clear();
    auto &prefs = detail::preferences();
    bool keychain = m_keychainEnabled;
    QHash<QString, QString> found;
    if (keychain) {
        for (const QString &key : secretKeys()) {
            std::unique_ptr<QKeychain::ReadPasswordJob, DeleteLater> job(new QKeychain::ReadPasswordJob(m_service));
            job->setKey(key);
            co_await runJob(job.get());
            if (!keychainAnswered(job->error())) {
                keychain = false;
                break;
            }
            if (job->error() == QKeychain::NoError)
                found.insert(key, job->textData());
        }
    }
    if (keychain) {
        m_mode = Mode::Keychain;
        m_values = found;
        // A session left in the file by an earlier run without a keychain moves over.
        for (const QString &key : secretKeys()) {
            if (!prefs.contains(key))
                continue;
            const QString text = prefs.value(key).toString();
            prefs.remove(key);
            if (!m_values.contains(key)) {
                m_values.insert(key, text);
                co_await writeKeychain(key, text);
            }
        }
        detail::syncPreferences();
    } else {
        m_mode = Mode::PreferencesFile;
        for (const QString &key : secretKeys()) {
            if (prefs.contains(key))
                m_values.insert(key, prefs.value(key).toString());
        }
        logFallback();
    }
    m_loaded = true;
}

void SessionVault::logFallback()
{
    AppLogger::instance().log(QStringLiteral(
        "[session] No system keychain answered; the session is kept in the owner-only preferences file"));
}

void SessionVault::fallBackToFile()
{
    if (m_mode == Mode::PreferencesFile)
        return;
    // The keychain answered reads but refused a write (e.g. no default collection).
    m_mode = Mode::PreferencesFile;
    auto &prefs = detail::preferences();
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        prefs.setValue(it.key(), it.value());
    detail::syncPreferences();
    logFallback();
}

QCoro::Task<bool> SessionVault::writeKeychain(QString key, QString encoded)
{
    std::unique_ptr<QKeychain::WritePasswordJob, DeleteLater> job(new QKeychain::WritePasswordJob(m_service));
    job->setKey(key);
    job->setTextData(encoded);
    co_await runJob(job.get());
    co_return job->error() == QKeychain::NoError;
}

QCoro::Task<bool> SessionVault::deleteKeychain(QString key)
{
    std::unique_ptr<QKeychain::DeletePasswordJob, DeleteLater> job(new QKeychain::DeletePasswordJob(m_service));
    job->setKey(key);
    co_await runJob(job.get());
    co_return keychainAnswered(job->error());
}

QCoro::Task<bool> SessionVault::store(QString key, QString encoded)
{
    m_values.insert(key, encoded);
    if (m_mode == Mode::Keychain) {
        const bool written = co_await writeKeychain(key, encoded);
        if (written)
            co_return true;
        fallBackToFile();
        co_return detail::syncPreferences();
    }
    detail::preferences().setValue(key, encoded);
    co_return detail::syncPreferences();
}

QCoro::Task<bool> SessionVault::erase(QString key)
{
    m_values.remove(key);
    if (m_mode == Mode::Keychain) {
        const bool erased = co_await deleteKeychain(key);
        co_return erased;
    }
    detail::preferences().remove(key);
    co_return detail::syncPreferences();
}

void SessionVault::storeLater(const QString &key, const QString &encoded)
{
    m_values.insert(key, encoded);
    if (m_mode == Mode::Keychain) {
        auto *job = new QKeychain::WritePasswordJob(m_service);
        job->setAutoDelete(true);
        job->setKey(key);
        job->setTextData(encoded);
        QObject::connect(job, &QKeychain::Job::finished, [this](QKeychain::Job *done) {
            if (done->error() != QKeychain::NoError)
                fallBackToFile();
        });
        job->start();
        return;
    }
    detail::preferences().setValue(key, encoded);
    detail::syncPreferences();
}

void SessionVault::eraseLater(const QString &key)
{
    m_values.remove(key);
    if (m_mode == Mode::Keychain) {
        auto *job = new QKeychain::DeletePasswordJob(m_service);
        job->setAutoDelete(true);
        job->setKey(key);
        job->start();
        return;
    }
    detail::preferences().remove(key);
    detail::syncPreferences();
}

} // namespace kivorel
