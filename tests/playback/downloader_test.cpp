/*
 * Tests download tasks and their manager against a demo HTTP service, raw socket answers, a file
 * size limit and a fake clock. The service makes each byte from its offset, so a file can be
 * compared at any stage: after a failure it must be a prefix of the source, after completion the
 * whole. A typical test scripts the next answer, starts a task, waits until it is settled and then
 * reads status, file and request log. The tests share one service and the process-wide manager,
 * which the fixture resets before each of them.
 */
#include "core/storage/local_storage_core.h"
#include "demo_service_process.h"
#include "download_test_util.h"
#include "playback/downloads/download_manager.h"
#include "playback/downloads/download_task.h"
#include "playback/downloads/file_names.h"
#include "playback/store/database_helper.h"

#include "await_task.h"
#include "hostile_server.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace kivorel;
using namespace kivorel::test;

namespace {

// Keeps the log's order, so index 0 is the first download request. Requests for other paths are
// dropped because they would shift the indexes the tests read, and the default for a lacking path
// keeps such an entry from throwing.
nlohmann::json downloadRequests(const DemoServiceProcess &demo)
{
    nlohmann::json out = nlohmann::json::array();
    for (const auto &r : demo.requests())
        if (r.value("path", std::string()).rfind("dl/", 0) == 0)
            out.push_back(r);
    return out;
}

// Says that no transfer runs, not how it ended, so callers check the status afterwards. Waiting on
// it right after startDownload or resume works because those calls are expected to mark the
// transfer active before they return.
bool settled(const DownloadTask &t) { return !t.transferActive(); }

} // namespace

TEST(DownloadFormats, TimeSpeedAndNames)
{
    // Hours appear from 3600 seconds on and are not padded, while minutes and seconds take two
    // digits: 3723 is 3600 + 2 * 60 + 3 and gives 1:02:03.
    const struct {
        qint64 seconds;
        const char *text;
    } times[] = {{3599, "59:59"}, {3600, "1:00:00"}, {65, "01:05"},
                 {0, "00:00"},    {3723, "1:02:03"}, {36000, "10:00:00"}};
    for (const auto &c : times)
        EXPECT_EQ(DownloadTask::formatTime(c.seconds), QLatin1String(c.text)) << c.seconds;
    // The unit is 1048576 bytes: 3 of them in 2000 ms make 3 / 2 = 1.50.
    EXPECT_EQ(DownloadTask::formatSpeed(3 * 1048576, 2000), QStringLiteral("1.50 MB/s"));
    EXPECT_EQ(DownloadTask::formatSpeed(1048576, 0), QStringLiteral("1000.00 MB/s")); // at least 1 ms
}

TEST(DownloadFileNames, OnePlainComponentOfTheFolder)
{
    const QString longName = QString(300, QLatin1Char('a')) + QStringLiteral(".mkv");
    // Escapes are decoded before the name is cleaned. For example, ..%2F..%2Fetc%2Fpasswd decodes
    // to ../../etc/passwd, its slashes become underscores and its leading dots go, which leaves
    // _.._etc_passwd. Control characters are dropped, and a name with nothing left becomes
    // download. The long name has 304 bytes; keeping the 4 of its extension leaves 251 letters
    // within 255.
    const struct {
        QString address;
        QString name;
    } cases[] = {
        {QStringLiteral("http://h/dl/Movie.2020.720p.mkv?size=3"), QStringLiteral("Movie.2020.720p.mkv")},
        {QStringLiteral("http://h/dl/%2E%2E"), QStringLiteral("download")},
        {QStringLiteral("http://h/dl/.."), QStringLiteral("download")},
        {QStringLiteral("http://h/dl/..%2F..%2Fetc%2Fpasswd"), QStringLiteral("_.._etc_passwd")},
        {QStringLiteral("http://h/dl/a%2Fb%5Cc.mkv"), QStringLiteral("a_b_c.mkv")},
        {QStringLiteral("http://h/dl/bad%00name%0A.mkv"), QStringLiteral("badname.mkv")},
        {QStringLiteral("http://h/dl/.bashrc"), QStringLiteral("bashrc")},
        {QStringLiteral("http://h/dl/%D9%82%D8%B3%D9%85%D8%AA.mkv"), QStringLiteral("قسمت.mkv")},
        {QStringLiteral("http://h/"), QStringLiteral("download")},
        {QStringLiteral("http://h/dl/") + longName, QString(251, QLatin1Char('a')) + QStringLiteral(".mkv")},
    };
    for (const auto &c : cases) {
        const QString name = downloads::fileNameFromAddress(c.address);
        EXPECT_EQ(name, c.name) << c.address.toStdString();
        // Measured in UTF-8 bytes and not in characters, because common Linux file systems limit a
        // name to 255 bytes.
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_FALSE(name.contains(QLatin1Char('/')));
    }
    // A long Persian name is cut on a character, never inside one.
    const QString persian = downloads::safeFileName(QString(200, QChar(0x0642)) + QStringLiteral(".mkv"));
    // Each of these letters takes 2 bytes, so the name starts with 400 bytes before its extension.
    // The 251 bytes left beside .mkv hold 125 whole letters, with one byte unused.
    EXPECT_LE(persian.toUtf8().size(), 255);
    EXPECT_TRUE(persian.endsWith(QStringLiteral(".mkv")));
    // A letter cut in half would show up as the replacement character once the bytes are decoded.
    EXPECT_FALSE(persian.contains(QChar::ReplacementCharacter));
}

TEST(DownloadFileNames, NeverAFileTheTaskDidNotMake)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("movie.mkv")), "the user's own"));
    EXPECT_EQ(downloads::freePath(dir.path(), QStringLiteral("movie.mkv"), {}),
              dir.filePath(QStringLiteral("movie (1).mkv")));
    // The third argument names paths that are taken although no file is there yet: movie (1).mkv
    // does not exist on disk and is still passed over.
    EXPECT_EQ(downloads::freePath(dir.path(), QStringLiteral("movie.mkv"),
                                  {dir.filePath(QStringLiteral("movie (1).mkv"))}),
              dir.filePath(QStringLiteral("movie (2).mkv")));
    EXPECT_EQ(downloads::freePath(dir.path() + QLatin1Char('/'), QStringLiteral("other.mkv"), {}),
              dir.filePath(QStringLiteral("other.mkv")));
    // A dangling link counts as taken: the transfer would write through it.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), dir.filePath(QStringLiteral("link.mkv"))));
    // QFile::exists follows links and answers false for this one, so that check alone would hand
    // out link.mkv.
    EXPECT_EQ(downloads::freePath(dir.path(), QStringLiteral("link.mkv"), {}),
              dir.filePath(QStringLiteral("link (1).mkv")));
    // The name already fills 255 bytes. Numbering adds 4 more, so the stem has to give way: at
    // most 247 letters fit beside the number and the extension.
    const QString longName = QString(255 - 4, QLatin1Char('b')) + QStringLiteral(".mkv");
    ASSERT_TRUE(writeFile(dir.filePath(longName), "x"));
    const QString numbered = QFileInfo(downloads::freePath(dir.path(), longName, {})).fileName();
    EXPECT_TRUE(numbered.endsWith(QStringLiteral(" (1).mkv")));
    EXPECT_LE(numbered.toUtf8().size(), 255);
}

TEST(DownloadFileNames, AccessProbeLeavesForeignFilesAlone)
{
    QTemporaryDir dir;
    const QString probe = dir.filePath(QStringLiteral(".temp_access_check"));
    ASSERT_TRUE(writeFile(probe, "mine"));
    EXPECT_TRUE(DownloadManager::hasAccessToDirectory(dir.path()));
    EXPECT_EQ(fileBytes(probe), QByteArray("mine"));
    // The access check must work although its usual name is taken, and it must leave no second
    // file behind. The Hidden filter is needed because names with a leading dot are not listed
    // without it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral(".temp_access_check")});
    EXPECT_FALSE(DownloadManager::hasAccessToDirectory(dir.filePath(QStringLiteral("missing"))));
}

class Downloader : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_demo = new DemoServiceProcess;
        ASSERT_TRUE(s_demo->start());
    }
    static void TearDownTestSuite()
    {
        delete s_demo;
        s_demo = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        s_demo->reset();
        s_demo->resetDownloadScripts();
        // A new preferences file for each test means that no remembered download folder carries
        // over, so the first enqueue has to ask for one.
        LocalStorageCore::setFilePath(m_dir.filePath(QStringLiteral("prefs.json")));
        auto &manager = DownloadManager::instance();
        manager.clear();
        manager.setFolderChooser(&m_chooser);
        manager.setReferer(QStringLiteral("https://dl.kivorel-demo.invalid/"));
    }
    void TearDown() override
    {
        // Runs while m_dir and m_chooser still exist, since members are destroyed after TearDown.
        // Tasks still running are removed before their folder goes, and the manager drops its
        // pointer to the chooser before that object ends.
        DownloadManager::instance().clearAllTasks();
        DownloadManager::instance().setFolderChooser(nullptr);
    }
    // The service takes the size from the query, so the same file name with another size is a
    // different address and thus a different task.
    QString url(const QString &name, qint64 size) const
    {
        return s_demo->baseUrl() + QStringLiteral("dl/") + name + QStringLiteral("?size=") + QString::number(size);
    }
    // A task of its own, not in the manager.
    std::shared_ptr<DownloadTask> task(const QString &address, const QString &path)
    {
        // The manager's Referer does not reach a task built directly, so the header is passed in
        // here for the tests that check it in the log.
        return std::make_shared<DownloadTask>(QFileInfo(path).fileName(), path, true, nullptr, nullptr, nullptr,
                                              QString(), address,
                                              DownloadTask::Headers{{"Referer", "https://dl.kivorel-demo.invalid/"}});
    }

    static DemoServiceProcess *s_demo;
    QTemporaryDir m_dir;
    ScriptedChooser m_chooser;
};
DemoServiceProcess *Downloader::s_demo = nullptr;

TEST_F(Downloader, FreshFileAsksNoRangeAndADropThenResumeGivesTheSourceBytes)
{
    const QString path = m_dir.filePath(QStringLiteral("a.mkv"));
    auto t = task(url(QStringLiteral("a.mkv"), 1000), path);
    // The connection ends after 700 of the 1000 announced bytes, which the task has to report as a
    // failure while it keeps what arrived.
    s_demo->scriptDownload({{"drop_after", 700}});
    t->startDownload();
    ASSERT_TRUE(waitUntil([&] { return settled(*t); }));
    EXPECT_EQ(t->status(), DownloadTask::Status::Failed);
    EXPECT_EQ(fileBytes(path), demoBytes(0, 700));

    t->resume();
    ASSERT_TRUE(waitUntil([&] { return settled(*t); }));
    EXPECT_EQ(t->status(), DownloadTask::Status::Finished);
    EXPECT_EQ(t->totalBytes(), 1000);
    EXPECT_EQ(fileBytes(path), demoBytes(0, 1000));

    const auto log = downloadRequests(*s_demo);
    ASSERT_EQ(log.size(), 2u);
    // The log shows a request without the header as an empty string. Offsets count from 0, so with
    // 700 bytes on disk the next one needed is number 700.
    EXPECT_EQ(log[0]["range"], "");
    EXPECT_EQ(log[1]["range"], "bytes=700-");
    for (const auto &r : log) {
        EXPECT_EQ(r["referer"], "https://dl.kivorel-demo.invalid/");
        // Ranges count bytes of the encoded body. With compression they would no longer match the
        // offsets in the file.
        EXPECT_EQ(r["accept_encoding"], "identity");
    }
}

TEST_F(Downloader, EveryReplyKindKeepsTheFileAPrefixOfTheSource)
{
    // Each case gives the bytes on disk before the start, one scripted answer and the expected
    // end. A range dropped after 100 bytes leaves 700 + 100 = 800. A 416 says that nothing lies
    // past the requested offset: with 1000 bytes on disk the file is complete, with 700 it can't
    // be.
    const struct Case {
        const char *name;
        nlohmann::json script;
        qint64 onDisk;
        DownloadTask::Status status;
        qint64 after; // bytes of the source the file holds afterwards
    } cases[] = {
        {"range ignored: whole file again", {{"ignore_range", true}}, 700, DownloadTask::Status::Finished, 1000},
        {"416 at the exact size: finished", {{"status", 416}}, 1000, DownloadTask::Status::Finished, 1000},
        {"416 short of the size: failed", {{"status", 416}}, 700, DownloadTask::Status::Failed, 700},
        {"HTML 403", {{"status", 403}}, 700, DownloadTask::Status::Failed, 700},
        {"HTML 404 on a fresh file", {{"status", 404}}, 0, DownloadTask::Status::Failed, 0},
        {"no length, fresh: a clean end finishes", {{"no_length", true}}, 0, DownloadTask::Status::Finished, 1000},
        {"no length, ranged", {{"no_length", true}}, 700, DownloadTask::Status::Finished, 1000},
        {"dropped mid-range", {{"drop_after", 100}}, 700, DownloadTask::Status::Failed, 800},
        {"rate limited", {{"rate", 20000}}, 700, DownloadTask::Status::Finished, 1000},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s_demo->resetDownloadScripts();
        // A name of its own for each case keeps the bytes of one case from becoming the starting
        // point of the next.
        const QString path = m_dir.filePath(QStringLiteral("kind%1.mkv").arg(n++));
        // For 0 no file is created at all, so the task meets a free path and not an empty file.
        if (c.onDisk > 0) {
            ASSERT_TRUE(writeFile(path, demoBytes(0, std::uint64_t(c.onDisk))));
        }
        s_demo->scriptDownload(c.script);
        auto t = task(url(QStringLiteral("k.mkv"), 1000), path);
        t->startDownload();
        ASSERT_TRUE(waitUntil([&] { return settled(*t); }));
        EXPECT_EQ(t->status(), c.status) << t->lastError().toStdString();
        EXPECT_EQ(fileBytes(path), demoBytes(0, std::uint64_t(c.after)));
        if (c.status == DownloadTask::Status::Failed) {
            EXPECT_FALSE(t->lastError().isEmpty());
        }
        if (c.status == DownloadTask::Status::Finished) {
            // Expected for answers without a length too, so a finished task must know its total
            // even if the server never announced one.
            EXPECT_EQ(t->totalBytes(), 1000);
        }
    }
}

// A body without a length (chunked) that the connection cuts short is no whole file:
// the task is not finished with it; what arrived stays, and continuing from there (by
// the user after a failure, or by the task's own check of the end) gives the source bytes.
TEST_F(Downloader, ALengthlessBodyCutShortFailsAndContinues)
{
    const qint64 size = 1 << 20;
    const struct Case {
        const char *name;
        qint64 onDisk;
        // Counted from where the answer begins and not from the start of the file: the ranged case
        // stops at 700 + 100000 = 100700 bytes on disk.
        qint64 dropAfter; // body bytes sent before the cut
    } cases[] = {
        {"fresh, cut inside the first chunk", 0, 300},
        {"fresh, cut after whole chunks", 0, 512 * 1024},
        {"ranged, cut mid-range", 700, 100000},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s_demo->resetDownloadScripts();
        const QString path = m_dir.filePath(QStringLiteral("cut%1.mkv").arg(n++));
        if (c.onDisk > 0) {
            ASSERT_TRUE(writeFile(path, demoBytes(0, std::uint64_t(c.onDisk))));
        }
        s_demo->scriptDownload({{"no_length", true}, {"drop_after", c.dropAfter}});
        auto t = task(url(QStringLiteral("cut.mkv"), size), path);
        // Records the file size at the first report of a finish. Looking just after the wait would
        // miss a task that claimed to be finished too early and then went on downloading.
        QList<qint64> finishedWith;
        QObject::connect(t.get(), &DownloadTask::changed, [&] {
            if (t->isFinished() && finishedWith.isEmpty())
                finishedWith << QFileInfo(path).size();
        });
        t->startDownload();
        ASSERT_TRUE(waitUntil([&] { return settled(*t); }));
        // Two courses are accepted: the cut is reported and the task fails, or the end looks clean
        // and the task asks for the rest by itself. After a failure the file must hold exactly
        // what was there before plus what was sent.
        if (t->isFailed()) {
            EXPECT_FALSE(t->lastError().isEmpty());
            EXPECT_EQ(fileBytes(path), demoBytes(0, std::uint64_t(c.onDisk + c.dropAfter)));
            t->resume();
            ASSERT_TRUE(waitUntil([&] { return settled(*t); }));
        }
        EXPECT_EQ(t->status(), DownloadTask::Status::Finished) << t->lastError().toStdString();
        // A list that is still empty fails here as well, so the finish must have been announced
        // through changed.
        EXPECT_EQ(finishedWith, QList<qint64>{size}) << "finished with a short file";
        EXPECT_EQ(fileBytes(path), demoBytes(0, std::uint64_t(size)));
    }
}

// Bodies without a length that a connection cuts short, as Qt may hand them over: with
// no error (a body that ends at the close, a chunk cut short). The task is never
// finished with a short file; its transfer asks the server from where the file ends.
TEST_F(Downloader, ACutBodyWithoutLengthIsNeverAFinishedFile)
{
    const qint64 size = 1000;
    const QByteArray source = demoBytes(0, size);
    // Chunk sizes are hexadecimal: 3e8 promises 1000 bytes of which 300 come, while 12c is a
    // complete chunk of 300 without the zero chunk that should end the body. The first and last
    // answers have no length at all, so the close is the one sign of their end.
    const struct Case {
        const char *name;
        QByteArray firstAnswer; // the cut answer to the request without "Range"
        qint64 cutAt;
        bool rangeAnswered; // "Range" gets 206 with the rest; else 416 with the whole size
    } cases[] = {
        {"ends at the close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + source.left(300), 300, true},
        {"chunk cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3e8\r\n" + source.left(300), 300,
         true},
        {"no closing chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n12c\r\n" + source.left(300) + "\r\n",
         300, true},
        {"whole body, the server confirms its end", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + source, size,
         false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HostileServer server([&](HostileServer &, QTcpSocket *socket, const QByteArray &head) {
            // Searched in a lower-cased copy because header names may arrive in either case. The
            // line break in front keeps an If-Range header from matching.
            const QByteArray key = "\r\nrange: bytes=";
            const qsizetype at = head.toLower().indexOf(key);
            if (at < 0) {
                socket->write(c.firstAnswer);
                // Qt closes the socket after the pending bytes are written, so the answer is cut
                // where the test wants it and not earlier.
                socket->disconnectFromHost();
                return;
            }
            // Takes the digits between the equals sign and the dash, so bytes=300- gives 300.
            // Positions from the lower-cased copy fit the original because lower-casing keeps the
            // length.
            const qsizetype first = at + key.size();
            const qint64 from = head.mid(first, head.indexOf('-', first) - first).toLongLong();
            QByteArray out;
            if (c.rangeAnswered && from < size) {
                // The end of a range is inclusive, hence size - 1. From 300 of 1000 the header
                // reads bytes 300-999/1000 and the length is 700.
                out = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + QByteArray::number(from) + "-"
                      + QByteArray::number(size - 1) + "/" + QByteArray::number(size) + "\r\nContent-Length: "
                      + QByteArray::number(size - from) + "\r\nConnection: close\r\n\r\n" + source.mid(from);
            } else {
                // The asterisk form carries the whole size. A task that holds 1000 bytes and asks
                // from 1000 learns here that its file is complete.
                out = "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + QByteArray::number(size)
                      + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            }
            socket->write(out);
            socket->disconnectFromHost();
        });
        ASSERT_TRUE(server.listening());
        const QString path = m_dir.filePath(QStringLiteral("raw%1.mkv").arg(n++));
        auto t = task(server.baseUrl() + QStringLiteral("dl/raw.mkv"), path);
        QList<qint64> finishedWith;
        QObject::connect(t.get(), &DownloadTask::changed, [&] {
            if (t->isFinished() && finishedWith.isEmpty())
                finishedWith << QFileInfo(path).size();
        });
        t->startDownload();
        ASSERT_TRUE(waitUntil([&] { return settled(*t); }));
        if (t->isFailed()) { // reported as a cut: the user continues it
            t->resume();
            ASSERT_TRUE(waitUntil([&] { return settled(*t); }));
        }
        EXPECT_EQ(t->status(), DownloadTask::Status::Finished) << t->lastError().toStdString();
        EXPECT_EQ(finishedWith, QList<qint64>{size}) << "finished with a short file";
        EXPECT_EQ(fileBytes(path), source);
        EXPECT_EQ(t->totalBytes(), size);
        // Qt itself sends the first request again when the close comes before it has read
        // the answer's head; the task asks once, with a range from where the file ends.
        const QList<QByteArray> &requests = server.requests();
        const auto ranged = std::count_if(requests.begin(), requests.end(),
                                          [](const QByteArray &r) { return r.toLower().contains("\r\nrange: "); });
        // No ranged request would mean that the task took the cut body for the whole file; a
        // second one would mean that it asked again after a conclusive answer.
        EXPECT_EQ(ranged, 1) << requests.join("----\n").toStdString();
        ASSERT_GE(requests.size(), 2);
        // The whole body is checked in the same way: its request starts at 1000, right behind the
        // last byte.
        EXPECT_TRUE(requests.back().toLower().contains("range: bytes=" + QByteArray::number(c.cutAt) + "-"));
    }
}

TEST_F(Downloader, TwentyQuickPausesAndResumesGiveTheSourceBytes)
{
    const qint64 size = 3 << 20;
    const QString path = m_dir.filePath(QStringLiteral("cycles.mkv"));
    auto t = task(url(QStringLiteral("cycles.mkv"), size), path);
    s_demo->scriptDownload({{"rate", 8 << 20}, {"times", -1}});
    t->startDownload();
    for (int i = 0; i < 20; ++i) {
        spin(std::chrono::milliseconds(15));
        // The pause has to take effect before the call returns. The transfer is inactive at once,
        // and the file must keep its size while the short spin gives late data a chance to arrive.
        t->pause();
        EXPECT_FALSE(t->transferActive());
        const qint64 held = QFileInfo(path).size();
        spin(std::chrono::milliseconds(5));
        EXPECT_EQ(QFileInfo(path).size(), held) << "a paused task wrote";
        t->resume();
        t->resume(); // a second resume starts no second writer
    }
    // Without the rate limit the remainder can finish well within the wait below.
    s_demo->resetDownloadScripts();
    ASSERT_TRUE(waitUntil([&] { return settled(*t); }, std::chrono::seconds(30)));
    EXPECT_EQ(t->status(), DownloadTask::Status::Finished) << t->lastError().toStdString();
    EXPECT_EQ(fileBytes(path), demoBytes(0, std::uint64_t(size)));
    const auto log = downloadRequests(*s_demo);
    // How many rounds get a request out depends on timing, so the test fixes just a lower bound.
    EXPECT_GE(log.size(), 2u);
}

TEST_F(Downloader, PromptsNamesAndOneWriterPerAddress)
{
    auto &manager = DownloadManager::instance();
    const QString folder = m_dir.filePath(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/same.mkv"), "user file"));

    // Cancelling the first prompt: nothing made, nothing stored.
    auto cancelled = awaitTask(
        manager.enqueueDownload(url(QStringLiteral("same.mkv"), 1000), QStringLiteral("same.mkv"), true, {}));
    // The chooser has no answers yet, so its first prompt returns nullopt. That counts as a cancel
    // and reaches the caller as an exception.
    ASSERT_TRUE(cancelled.done);
    EXPECT_THROW(cancelled.get(), std::runtime_error);
    EXPECT_EQ(m_chooser.prompts, QStringList{QStringLiteral("Select a directory to save your downloads")});
    EXPECT_EQ(manager.taskCount(), 0);

    m_chooser.prompts.clear();
    // The first answer goes to the prompt for a directory and the second to the one for access.
    // They differ on purpose: the files land in the folder from the second answer.
    m_chooser.answers = {m_dir.path(), folder};
    const QString first = url(QStringLiteral("same.mkv"), 1000);
    const QString second = s_demo->baseUrl() + QStringLiteral("dl/same.mkv?size=2000");
    awaitTask(manager.enqueueDownload(first, QStringLiteral("same.mkv"), true, {})).get();
    EXPECT_EQ(m_chooser.prompts, (QStringList{QStringLiteral("Select a directory to save your downloads"),
                                              QStringLiteral("Please grant access to the directory")}));
    m_chooser.prompts.clear();
    // The directory is remembered from the first download, so one prompt is left and one answer is
    // enough.
    m_chooser.answers = {folder};
    awaitTask(manager.enqueueDownload(second, QStringLiteral("same.mkv"), true, {})).get();
    EXPECT_EQ(m_chooser.prompts, QStringList{QStringLiteral("Please grant access to the directory")});

    ASSERT_TRUE(waitUntil([&] { return manager.task(first)->isFinished() && manager.task(second)->isFinished(); }));
    // The user's file holds the plain name and the first task holds (1), so the second address,
    // which asks for the same name, gets (2).
    EXPECT_EQ(manager.task(first)->savePath(), folder + QStringLiteral("/same (1).mkv"));
    EXPECT_EQ(manager.task(second)->savePath(), folder + QStringLiteral("/same (2).mkv"));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/same.mkv")), QByteArray("user file"));
    EXPECT_EQ(fileBytes(manager.task(second)->savePath()), demoBytes(0, 2000));

    // A second enqueue of a running address starts no second transfer.
    const QString slow = url(QStringLiteral("slow.mkv"), 400000);
    s_demo->scriptDownload({{"rate", 100000}});
    m_chooser.answers = {folder};
    awaitTask(manager.enqueueDownload(slow, QStringLiteral("slow.mkv"), true, {})).get();
    const auto running = manager.task(slow);
    ASSERT_TRUE(waitUntil([&] { return running->downloadedBytes() > 0; }));
    m_chooser.answers = {folder};
    awaitTask(manager.enqueueDownload(slow, QStringLiteral("slow.mkv"), true, {})).get();
    // The same pointer shows that the running task was kept, and the single slow.mkv in the folder
    // shows that no numbered copy was begun beside it.
    EXPECT_EQ(manager.task(slow), running);
    EXPECT_TRUE(running->transferActive());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).filter(QStringLiteral("slow")),
              QStringList{QStringLiteral("slow.mkv")});

    // Deleting a task removes only its own file.
    manager.cancelDownload(first);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/same (1).mkv")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/same.mkv")));
}

TEST_F(Downloader, DeletingEverythingWithOneRunningLeavesNothingStored)
{
    auto &db = DatabaseHelper::instance();
    // The folder has to be known before the open, which creates the store's files in it.
    db.setDocumentsFolder(m_dir.filePath(QStringLiteral("docs")));
    awaitTask(db.initializeDatabase()).get();
    auto &manager = DownloadManager::instance();
    const QString folder = m_dir.filePath(QStringLiteral("all"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Three answers for two downloads: the first one asks for directory and access, the second one
    // for access alone.
    m_chooser.answers = {folder, folder, folder};
    const QString done = url(QStringLiteral("done.mkv"), 1000);
    const QString slow = url(QStringLiteral("slow.mkv"), 2 << 20);
    awaitTask(manager.enqueueDownload(done, QStringLiteral("done.mkv"), true, {})).get();
    ASSERT_TRUE(waitUntil([&] { return manager.task(done)->isFinished(); }));
    // Slows the larger file so that it is still being written when everything is deleted.
    s_demo->scriptDownload({{"rate", 200000}});
    awaitTask(manager.enqueueDownload(slow, QStringLiteral("slow.mkv"), true, {})).get();
    ASSERT_TRUE(waitUntil([&] { return manager.task(slow)->downloadedBytes() > 20000; }));
    EXPECT_EQ(db.getAllTasks().size(), 2);

    // The tasks go before the stored records. In the other order a running transfer could store
    // its progress again after the delete.
    manager.clearAllTasks();
    awaitTask(db.deleteAllTasks()).get();
    spin(std::chrono::milliseconds(300)); // any write still on its way lands now
    EXPECT_TRUE(db.getAllTasks().isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{});
    manager.forgetRestore();
    EXPECT_TRUE(manager.activeDownloads().empty());
    // Stored tasks join a turn after the list is first asked for, so the look after this wait is
    // the one that would reveal a leftover record.
    spin(std::chrono::milliseconds(50));
    EXPECT_TRUE(manager.activeDownloads().empty());
}

TEST_F(Downloader, SpeedIsTheAverageOverAllRunningTimeOnAFakeClock)
{
    qint64 now = 0;
    DownloadTask::setClock([&now] { return now; });
    const QString path = m_dir.filePath(QStringLiteral("speed.mkv"));
    auto t = task(url(QStringLiteral("speed.mkv"), 6 << 20), path);
    EXPECT_EQ(t->speedText(), QStringLiteral("0 MB/s"));
    EXPECT_EQ(t->remainingTimeText(), QStringLiteral("--:--"));
    s_demo->scriptDownload({{"drop_after", 3 << 20}});
    t->startDownload(); // the clock starts at 0
    now = 2000; // every chunk arrives 2 s later
    ASSERT_TRUE(waitUntil([&] { return settled(*t); }));
    EXPECT_EQ(t->downloadedBytes(), 3 << 20);
    // 3 MiB in 2 seconds make 1.50, and at that speed the other 3 MiB need 2 more seconds.
    EXPECT_EQ(t->speedText(), QStringLiteral("1.50 MB/s"));
    EXPECT_EQ(t->remainingTimeText(), QStringLiteral("00:02"));

    now = 5000; // stopped time does not count
    t->resume();
    now = 7000;
    ASSERT_TRUE(waitUntil([&] { return settled(*t); }));
    // The clock is shared by all tasks and its lambda refers to a local of this test, so later
    // tests need the default back.
    DownloadTask::setClock(nullptr);
    EXPECT_EQ(t->status(), DownloadTask::Status::Finished);
    // Running time is 2 + 2 = 4 seconds for 6 MiB, which gives 1.50. Counting the 3 stopped
    // seconds as well would give 6 / 7, about 0.86.
    EXPECT_EQ(t->speedText(), QStringLiteral("1.50 MB/s"));
}

// The file changed on the server between a failure and its resume. The resume names the
// first answer's ETag in If-Range; whatever the server then does (the whole new file, or
// a range of the new file of another size or another ETag), the old bytes are dropped and
// never continued: the file ends as the new file, byte for byte, and the task said so.
TEST_F(Downloader, AResumeAgainstAChangedFileStartsOverWithTheNewFile)
{
    const struct Case {
        const char *name;
        long long sizeDelta;
        bool serverIgnoresIfRange;
        qint64 requests; // first, resume, and the fresh start when the resume was refused
    } cases[] = {
        {"same size, If-Range honoured: the whole new file", 0, false, 2},
        {"other size, If-Range ignored: a range of another total", 2000, true, 3},
        {"same size, If-Range ignored: a range with another ETag", 0, true, 3},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // These two calls put the service back to its first state. The version set by the case
        // before would otherwise not match the v0 validator expected below.
        s_demo->reset();
        s_demo->resetDownloadScripts();
        const QString path = m_dir.filePath(QStringLiteral("changed%1.mkv").arg(n++));
        auto t = task(url(QStringLiteral("changed.mkv"), 10000), path);
        // Counts for both the first task and the restored one, so the single restart expected
        // below covers the whole case.
        int restarts = 0;
        QObject::connect(t.get(), &DownloadTask::restarted, [&] { ++restarts; });
        s_demo->scriptDownload({{"drop_after", 7000}});
        t->startDownload();
        ASSERT_TRUE(waitUntil([&] { return settled(*t); }));
        ASSERT_TRUE(t->isFailed());
        // The record keeps what the resume needs, in a later run too.
        const DownloadTaskModel record = t->toModel();
        // The service's ETag consists of version and size. Its quotes belong to the value and are
        // kept, because If-Range has to send it back unchanged.
        EXPECT_EQ(record.validator, QStringLiteral("\"v0-10000\""));

        ASSERT_TRUE(s_demo->setDownloadVersion(1, c.sizeDelta));
        if (c.serverIgnoresIfRange)
            s_demo->scriptDownload({{"ignore_if_range", true}});
        // No startDownload follows: the failed record is expected to continue by itself once it is
        // restored. The headers are handed over again beside the record.
        auto restored = DownloadTask::fromModel(record, {{"Referer", "https://dl.kivorel-demo.invalid/"}});
        QObject::connect(restored.get(), &DownloadTask::restarted, [&] { ++restarts; });
        ASSERT_TRUE(waitUntil([&] { return settled(*restored); }));
        EXPECT_EQ(restored->status(), DownloadTask::Status::Finished) << restored->lastError().toStdString();
        EXPECT_EQ(restarts, 1);
        const qint64 size = 10000 + c.sizeDelta;
        EXPECT_EQ(restored->totalBytes(), size);
        EXPECT_EQ(fileBytes(path), demoBytes(0, std::uint64_t(size), 1));
        const auto log = downloadRequests(*s_demo);
        ASSERT_EQ(qint64(log.size()), c.requests);
        EXPECT_EQ(log[1]["range"], "bytes=7000-");
        EXPECT_EQ(log[1]["if_range"], "\"v0-10000\"");
        // With If-Range honoured, the ranged request already brings the whole new file and is the
        // last one. When it is ignored, the partial answer shows another total or ETag, is thrown
        // away, and a third request without a range follows.
        EXPECT_EQ(log.back()["range"], c.requests == 3 ? "" : "bytes=7000-");
        EXPECT_EQ(restored->validator(), QStringLiteral("\"v1-%1\"").arg(size));
    }
}

// The disk fills before the last bytes are down (a file-size limit stands in for a full
// disk): the task fails with the write error and is never finished with a short file;
// with room again, a retry continues from what is on disk.
TEST_F(Downloader, ADiskThatFillsFailsWithTheWriteErrorAndNeverFinishes)
{
    const qint64 size = 1 << 20;
    const struct Case {
        const char *name;
        // Largest file size allowed while the first transfer runs. The first case stops 3000 bytes
        // short, so the write may fail when the body has already arrived in full; success must
        // therefore depend on the writes and not on the network alone.
        qint64 room;
    } cases[] = {
        {"full a few kilobytes before the end", size - 3000},
        {"full half-way", size / 2},
    };
    struct sigaction ignore = {}, previous = {};
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Once the signal is
    // ignored, the write fails with EFBIG and the task can report it.
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit normal = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &normal), 0);
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_dir.filePath(QStringLiteral("full%1.mkv").arg(n++));
        auto t = task(url(QStringLiteral("full.mkv"), size), path);
        bool finishedOnce = false;
        QObject::connect(t.get(), &DownloadTask::changed, [&] { finishedOnce = finishedOnce || t->isFinished(); });
        rlimit small = normal;
        // Lowers the soft limit alone. A lowered hard limit could not be raised again by an
        // ordinary process.
        small.rlim_cur = rlim_t(c.room);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        t->startDownload();
        const bool ended = waitUntil([&] { return settled(*t); });
        // The limit applies to every file this process writes, so it is lifted before the
        // assertions that could leave the test.
        setrlimit(RLIMIT_FSIZE, &normal);
        ASSERT_TRUE(ended);
        EXPECT_EQ(t->status(), DownloadTask::Status::Failed);
        EXPECT_FALSE(finishedOnce);
        EXPECT_TRUE(t->lastError().startsWith(QStringLiteral("Cannot write "))) << t->lastError().toStdString();
        EXPECT_TRUE(t->lastError().contains(QString::fromLocal8Bit(strerror(EFBIG)))) << t->lastError().toStdString();
        const QByteArray held = fileBytes(path);
        // The exact size depends on how the data was split into writes, so the test asks for no
        // more than the room and for an unbroken prefix.
        EXPECT_LE(held.size(), c.room);
        EXPECT_EQ(held, demoBytes(0, std::uint64_t(held.size())));

        t->resume();
        ASSERT_TRUE(waitUntil([&] { return settled(*t); }));
        EXPECT_EQ(t->status(), DownloadTask::Status::Finished) << t->lastError().toStdString();
        EXPECT_EQ(fileBytes(path), demoBytes(0, std::uint64_t(size)));
    }
    sigaction(SIGXFSZ, &previous, nullptr);
}

// A server that goes silent on an open connection: after the stall time without a
// byte the task fails as any cut transfer does, and a retry finishes it.
TEST_F(Downloader, AStalledTransferFailsAndARetryFinishesIt)
{
    const auto normal = DownloadTask::stallTimeout();
    // The timeout is shared by all tasks, so the old value is kept and put back before the first
    // assertion.
    DownloadTask::setStallTimeout(std::chrono::milliseconds(400));
    const QString path = m_dir.filePath(QStringLiteral("stall.mkv"));
    auto t = task(url(QStringLiteral("stall.mkv"), 200000), path);
    // The server stays silent for 3000 ms, longer than the 2 seconds the test waits. An end within
    // that time therefore has to come from the task's own 400 ms limit.
    s_demo->scriptDownload({{"stall_after", 50000}, {"stall_ms", 3000}});
    t->startDownload();
    const bool ended = waitUntil([&] { return settled(*t); }, std::chrono::seconds(2));
    DownloadTask::setStallTimeout(normal);
    ASSERT_TRUE(ended) << "the stall ends the transfer well before the server gives up";
    EXPECT_EQ(t->status(), DownloadTask::Status::Failed);
    EXPECT_FALSE(t->lastError().isEmpty());
    EXPECT_EQ(fileBytes(path), demoBytes(0, 50000));

    // The 50000 bytes from before the silence are still on disk, so the retry has 150000 left to
    // fetch.
    t->resume();
    ASSERT_TRUE(waitUntil([&] { return settled(*t); }));
    EXPECT_EQ(t->status(), DownloadTask::Status::Finished) << t->lastError().toStdString();
    EXPECT_EQ(fileBytes(path), demoBytes(0, 200000));
}
