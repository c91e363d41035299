#include "log/app_logger.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <chrono>
#include <cstdio>

namespace kivorel {

namespace {

void printConsole(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

AppLogger &AppLogger::instance()
{
    static AppLogger logger;
    return logger;
}

AppLogger::AppLogger()
    : m_thread([this] { run(); })
{
}

AppLogger::~AppLogger()
{
    {
        std::lock_guard lock(m_mutex);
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
    const QString docs = documentsDir.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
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
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly)) {
        printConsole(QStringLiteral("AppLogger init failed: ") + file.errorString());
        return;
    }
    file.close();
    {
        std::lock_guard lock(m_mutex);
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
    const QString entry = nowText() + QStringLiteral(" | ") + message;
    printConsole(entry);
    enqueue(entry.toUtf8());
}

void AppLogger::logError(const QString &error, const QString &stackTrace)
{
    QString entry = nowText() + QStringLiteral(" | ERROR: ") + error;
    if (!stackTrace.isEmpty())
        entry += QLatin1Char('\n') + stackTrace;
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
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void AppLogger::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty() && m_stop)
            return;
        QByteArray entry = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        const QString path = m_path;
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
    file.close();
    if (file.size() <= kCutAbove)
        return;
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = file.readAll();
    file.close();
    if (all.size() <= kKeep)
        return;
    qsizetype start = all.size() - kKeep;
    // Keep whole lines: a cut inside a line (or a UTF-8 sequence) moves to the next line start.
    if (all.at(start - 1) != '\n') {
        const qsizetype newline = all.indexOf('\n', start);
        start = newline < 0 ? all.size() : newline + 1;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(all.constData() + start, all.size() - start);
}

} // namespace kivorel
