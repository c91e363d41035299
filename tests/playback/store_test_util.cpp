/*
 * Builds download records, opens stores, and reads, writes and measures their files directly, so
 * tests can compare raw bytes with what a store reports.
 */
#include "store_test_util.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kivorel::test {

DownloadTaskModel makeTask(const QString &url, qint64 downloaded, const QString &savePath)
{
    DownloadTaskModel t;
    t.url = url;
    t.savePath = savePath;
    t.fileName = url.section(QLatin1Char('/'), -1);
    t.isMovie = true;
    t.imageUrl = QStringLiteral("https://img.example/p.jpg");
    t.downloadedBytes = downloaded;
    t.totalBytes = 1000000;
    t.isPaused = false;
    return t;
}

std::shared_ptr<TaskStore> openStore(const QString &folder) { return run(TaskStore::open(folder)); }

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A failed ASSERT returns from this helper alone; the calling test carries on, marked as failed.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The -1 tells a missing file from an empty one, which fileBytes() cannot.
qint64 fileSize(const QString &path)
{
    QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

QByteArray fromHex(const char *hex) { return QByteArray::fromHex(QByteArray(hex)); }

QStringList urls(const TaskStore &store)
{
    QStringList out;
    for (const auto &t : store.getAllTasks())
        out << t->url;
    return out;
}

} // namespace kivorel::test
