/*
 * Turns messages into timestamped entries, prints them on the calling thread and queues them for
 * one writer thread, which appends them to the file. Entries are queued only once init() has set a
 * path; before that they reach the console alone. One mutex guards the path, the queue and both
 * flags, and is released during disk work. m_wake tells the writer of new entries or of the end,
 * m_idle tells flush() that nothing is left. Escaping also serves the file cut, which finds
 * entries by how their lines begin.
 */
#include "core/log/app_logger.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace kivorel {

namespace {

void printConsole(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    // Redirected output is usually block-buffered; without the flush, lines would show late or be
    // lost in a crash.
    std::fflush(stdout);
}

// Entries start with the time ("2024-03-20T…") or the run's first line; the lines
// of a stack trace never do, and outside text cannot start a line.
bool startsEntry(const char *line, qsizetype length)
{
    static constexpr char kStarted[] = "--- Log started ";
    // sizeof counts the closing zero, hence the - 1. The length is tested first so that memcmp
    // cannot read past the data.
    if (length >= qsizetype(sizeof kStarted - 1) && std::memcmp(line, kStarted, sizeof kStarted - 1) == 0)
        return true;
    static constexpr char kShape[] = "0000-00-00T";
    if (length < qsizetype(sizeof kShape - 1))
        return false;
    // A '0' in the shape stands for any digit, other characters for themselves: "2024-03-20T"
    // passes, "2024-3-20T" is too short.
    for (size_t i = 0; i < sizeof kShape - 1; ++i) {
        const char c = line[i];
        if (kShape[i] == '0' ? (c < '0' || c > '9') : c != kShape[i])
            return false;
    }
    return true;
}

} // namespace

QString AppLogger::safeText(const QString &text, qsizetype maxBytes, bool keepLines)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
        if (!control || (keepLines && u == '\n')) {
            escaped += c;
            continue;
        }
        switch (u) {
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        default:
            escaped += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
            break;
        }
    }
    // The limit applies to the escaped text: 1000 escape characters grow to 6000 bytes and are cut
    // at 2048.
    QByteArray utf8 = escaped.toUtf8();
    if (utf8.size() <= maxBytes)
        return escaped;
    static const QByteArray kEllipsis = QStringLiteral("…").toUtf8();
    // Leaves room for the ellipsis, 3 bytes in UTF-8: a limit of 2048 puts the cut at 2045.
    qsizetype cut = std::max<qsizetype>(0, maxBytes - kEllipsis.size());
    // Bytes of the form 10xxxxxx continue a character. If byte 2045 is the second of two, the cut
    // steps back to 2044 and the whole character goes.
    while (cut > 0 && (uchar(utf8.at(cut)) & 0xc0) == 0x80) // not inside a character
        --cut;
    utf8.truncate(cut);
    return QString::fromUtf8(utf8) + QString::fromUtf8(kEllipsis);
}

AppLogger &AppLogger::instance()
{
    static AppLogger logger;
    return logger;
}

// The thread starts using the mutex, queue and flags at once, so m_thread must stay the last
// member declared.
AppLogger::AppLogger() : m_thread([this] { run(); }) { }

AppLogger::~AppLogger()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so the writer cannot miss it between testing its condition and going
        // to sleep. Entries still queued are written before join() returns.
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

QString AppLogger::formatTime(const QDateTime &local, int microsecondOfMilli)
{
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (microsecondOfMilli != 0)
        text += QStringLiteral("%1").arg(microsecondOfMilli, 3, 10, QLatin1Char('0'));
    return text;
}

QString AppLogger::nowText()
{
    using namespace std::chrono;
    // One clock reading gives both parts, so they belong to the same instant: 123 ms and 45 µs end
    // in ".123045".
    const auto micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::LocalTime);
    return formatTime(local, int(micros % 1000));
}

void AppLogger::init(const QString &documentsDir)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_path.isEmpty())
            return;
    }
    const QString docs = documentsDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                                : documentsDir;
    if (docs.isEmpty()) {
        printConsole(QStringLiteral("AppLogger init failed: no documents folder"));
        return;
    }
    const QString folder = docs + QStringLiteral("/Kivorel");
    if (!QDir().mkpath(folder)) {
        printConsole(QStringLiteral("AppLogger init failed: cannot create ") + folder);
        return;
    }
    const QString path = folder + QStringLiteral("/kivorel.log");
    QFile file(path);
    // Opening for append creates the file if needed and proves it writable before the path is
    // accepted.
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly)) {
        printConsole(QStringLiteral("AppLogger init failed: ") + file.errorString());
        return;
    }
    file.close();
    {
        std::lock_guard lock(m_mutex);
        // Must come before the first enqueue(), which drops entries while the path is empty.
        m_path = path;
    }
    // The first line goes to the file only.
    enqueue((QStringLiteral("--- Log started ") + nowText() + QStringLiteral(" ---")).toUtf8());
    flush();
}

QString AppLogger::path() const
{
    std::lock_guard lock(m_mutex);
    return m_path;
}

void AppLogger::log(const QString &message)
{
    // The time is taken here, not in the writer, so it shows when the call was made even if the
    // disk lags.
    const QString entry = nowText() + QStringLiteral(" | ") + safeText(message);
    printConsole(entry);
    enqueue(entry.toUtf8());
}

void AppLogger::logError(const QString &error, const QString &stackTrace)
{
    QString entry = nowText() + QStringLiteral(" | ERROR: ") + safeText(error);
    if (!stackTrace.isEmpty())
        entry += QLatin1Char('\n') + safeText(stackTrace, kMaxTraceBytes, true);
    printConsole(entry);
    enqueue(entry.toUtf8());
}

void AppLogger::enqueue(QByteArray entry)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_path.isEmpty())
            return;
        m_queue.push_back(std::move(entry));
    }
    m_wake.notify_one();
}

void AppLogger::flush()
{
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough: the writer takes an entry out before writing it, and m_busy
    // covers that gap.
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void AppLogger::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        // Stops only with an empty queue, so a stop request still lets the remaining entries out.
        if (m_queue.empty() && m_stop)
            return;
        QByteArray entry = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        const QString path = m_path;
        // Unlocked while writing, so callers can go on queueing during a slow append.
        lock.unlock();
        appendAndCut(path, entry);
        lock.lock();
        m_busy = false;
        if (m_queue.empty())
            m_idle.notify_all();
    }
}

void AppLogger::appendAndCut(const QString &path, const QByteArray &entry)
{
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly))
        return;
    if (file.write(entry + '\n') < 0)
        return;
    // Closing flushes the buffer, so the size tested next includes the new entry.
    file.close();
    // Cutting from above 512 KiB to about 256 KiB leaves room for many appends before the next
    // rewrite.
    if (file.size() <= kCutAbove)
        return;
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = file.readAll();
    file.close();
    if (all.size() <= kKeep)
        return;
    // Keep whole entries: the cut moves on to the next line that starts one (or, in
    // a file of other lines, to the next line). The newest entry stays even when it
    // alone is longer than kKeep.
    const qsizetype newest = std::max<qsizetype>(0, all.size() - entry.size() - 1);
    qsizetype start = -1;
    qsizetype firstLine = -1;
    // The file is larger than kKeep here, so pos is at least 1 and pos - 1 is valid. With 524300
    // bytes the search begins at 262156; if that is already past newest, the loop is skipped and
    // only the newest entry stays.
    for (qsizetype pos = all.size() - kKeep; pos < newest;) {
        // Matters on the first pass, where pos may fall inside a line; later passes begin just
        // after a newline.
        if (all.at(pos - 1) == '\n') {
            if (firstLine < 0)
                firstLine = pos;
            if (startsEntry(all.constData() + pos, all.size() - pos)) {
                start = pos;
                break;
            }
        }
        const qsizetype newline = all.indexOf('\n', pos);
        pos = newline < 0 ? newest : newline + 1;
    }
    if (start < 0)
        start = firstLine >= 0 ? firstLine : newest;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(all.constData() + start, all.size() - start);
}

} // namespace kivorel
