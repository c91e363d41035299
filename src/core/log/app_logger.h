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
    static constexpr qint64 kKeep = 262144; // 256 KiB
    // Messages and error texts carry the service's and other outside text: each is
    // kept to one line and this many bytes; a stack trace keeps its lines.
    static constexpr qsizetype kMaxTextBytes = 2048;
    static constexpr qsizetype kMaxTraceBytes = 16384;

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

    // Control characters written as escapes ("\n", "\u001b"), so the text cannot end
    // the line or start a forged one (line breaks too when keepLines is false), and
    // the text cut to maxBytes of UTF-8, ending in "…" when cut.
    static QString safeText(const QString &text, qsizetype maxBytes = kMaxTextBytes, bool keepLines = false);

    // Appends entry + "\n" and, once the file is over kCutAbove, cuts it to at most
    // its last kKeep bytes, starting where an entry starts; the newest entry is always
    // kept whole. Errors are dropped.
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
