#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <chrono>
#include <coroutine>
#include <qcoro/qcorotask.h>
#include <vector>

namespace kivorel {

// Holds the session tokens in memory for the run and keeps them in the system
// keychain (Secret Service, macOS Keychain). load() runs once at start-up, so the
// signed-in test stays synchronous. Where no keychain answers, refuses a write or
// takes longer than the job time-out, the tokens live in the owner-only preferences
// file instead and one log line says so. A token leaves that file only once the
// keychain holds it and gives it back.
//
// Values are kept as the JSON text that LocalStorageCore would have stored.
class SessionVault {
public:
    enum class Mode { Keychain, PreferencesFile };

    static SessionVault &instance();

    // The keychain service name; defaults to $KIVOREL_KEYCHAIN_SERVICE or "Kivorel".
    // Tests use their own so they never touch the developer's session.
    void setServiceName(const QString &name) { m_service = name; }
    QString serviceName() const { return m_service; }
    // false forces the preferences-file fallback (tests of that path).
    void setKeychainEnabled(bool enabled) { m_keychainEnabled = enabled; }
    // How long one keychain job may take before the file is used instead. A locked
    // keyring may wait for a password prompt nobody answers.
    void setJobTimeout(std::chrono::milliseconds timeout) { m_jobTimeout = timeout; }
    std::chrono::milliseconds jobTimeout() const { return m_jobTimeout; }

    // Reads both tokens into memory; decides the mode. Call once at start-up.
    QCoro::Task<void> load();
    bool isLoaded() const { return m_loaded; }
    // Finishes once a load() under way has ended; at once when none is. The window is
    // drawn while the keychain answers, and the first request waits here.
    QCoro::Task<void> whenLoaded();
    // Loads the system keychain's library on a worker thread: its first job would
    // otherwise load it on the calling thread (tens of milliseconds at start-up).
    static void preloadKeychainLibrary();
    Mode mode() const { return m_mode; }

    bool contains(const QString &key) const { return m_values.contains(key); }
    QString value(const QString &key) const { return m_values.value(key); }

    // Memory changes at once; the returned task finishes when the store has it.
    QCoro::Task<bool> store(QString key, QString encoded);
    QCoro::Task<bool> erase(QString key);
    // Fire-and-forget forms.
    void storeLater(const QString &key, const QString &encoded);
    void eraseLater(const QString &key);

    // Forgets the in-memory copy (tests simulate a new run with it).
    void resetForTests();

private:
    SessionVault();
    enum class Failure { Unanswered, Refused, TimedOut };
    struct JobResult;
    void logFallback(Failure why);
    void fallBackToFile(Failure why);
    template <typename Job>
    QCoro::Task<JobResult> runJob(Job *job);
    QCoro::Task<JobResult> readKeychain(QString key);
    QCoro::Task<JobResult> writeKeychain(QString key, QString encoded);
    QCoro::Task<JobResult> deleteKeychain(QString key);
    QCoro::Task<bool> moveToKeychain(QString key, QString encoded);
    QCoro::Task<void> storeQuietly(QString key, QString encoded);
    QCoro::Task<void> eraseQuietly(QString key);
    void finishLoad();

    QString m_service;
    bool m_keychainEnabled = true;
    bool m_loaded = false;
    bool m_loading = false;
    std::vector<std::coroutine_handle<>> m_waiters; // whenLoaded() callers
    Mode m_mode = Mode::Keychain; // until load() decides
    std::chrono::milliseconds m_jobTimeout{5000};
    QHash<QString, QString> m_values;
};

} // namespace kivorel
