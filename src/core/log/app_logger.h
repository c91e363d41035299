#pragma once

#include <QDateTime>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kivorel {

// The program's log file: "kivorel.log" in the folder "Kivorel" of the documents
// folder. Every line is echoed to the console. Appends run one at a time, in call
// order, on a writer thread, so callers never wait for the disk.
class AppLogger {
public:
    static constexpr qint64 kCutAbove = 524288; // 512 KiB
    static constexpr qint64 kKeep = 262144;     // 256 KiB

    static AppLogger &instance();

    // Does nothing once a path is set. On failure prints one console line and the
    // logger stays console-only. documentsDir overrides the platform folder (tests).
    void init(const QString &documentsDir = {});

    void log(const QString &message);
    void logError(const QString &error, const QString &stackTrace = {});

    // Blocks until every entry handed over so far is on disk.
    void flush();

    QString path() const;

    // "2024-03-20T10:00:00.123" plus three digits of microseconds when not zero.
    static QString formatTime(const QDateTime &local, int microsecondOfMilli);
    static QString nowText();

    // Appends entry + "\n" and cuts the file to its last kKeep bytes, starting at
    // a line start, once it is over kCutAbove. Errors are dropped.
    static void appendAndCut(const QString &path, const QByteArray &entry);

    AppLogger(const AppLogger &) = delete;
    AppLogger &operator=(const AppLogger &) = delete;

private:
    AppLogger();
    ~AppLogger();
    void enqueue(QByteArray entry);
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<QByteArray> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    QString m_path;
    std::thread m_thread;
};

} // namespace kivorel
