/*
 * Checks the rules behind the download list (size texts, filters, search, row contents, which
 * files open directly) and those of the download box (quality notes, copied links, open groups).
 * These tests work on values built in place and mostly call static functions, so they share
 * nothing. The last test is different: it goes through the process-wide manager, storage path and
 * snack bar, and has to detach its own chooser from the manager before it ends.
 */
#include "core/storage/local_storage_core.h"
#include "core/ui/snack_mixin.h"
#include "playback/downloads/dialog_folder_chooser.h"
#include "playback/downloads/download_manager.h"
#include "playback/downloads/download_page.h"
#include "playback/downloads/download_task.h"
#include "playback/downloads/downloads_screen.h"

#include "await_task.h"
#include "test_support.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivorel;

// The unit is expected to grow by steps of 1024 and to stop at TB, with two decimals. Zero and
// negative counts give a plain "0 B" without decimals.
TEST(DownloadsScreen, FormatBytes)
{
    // The edges matter most. 1048575 is one byte short of a megabyte, so it stays in KB, and
    // 1023.999 then rounds to "1024.00 KB": the unit is chosen before rounding. 2^50 bytes shows
    // 1024.00 TB because there is no larger unit.
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {{0, "0 B"},
                 {-5, "0 B"},
                 {1, "1.00 B"},
                 {1023, "1023.00 B"},
                 {1024, "1.00 KB"},
                 {1536, "1.50 KB"},
                 {1048575, "1024.00 KB"},
                 {1048576, "1.00 MB"},
                 {qint64(1) << 30, "1.00 GB"},
                 {qint64(1) << 40, "1.00 TB"},
                 {qint64(1) << 50, "1024.00 TB"}};
    for (const auto &c : cases)
        EXPECT_EQ(DownloadStatusController::formatBytes(c.bytes), QLatin1String(c.text)) << c.bytes;
}

// Finished outranks paused: a task with both flags passes "downloaded" and not "paused". Failed
// tasks are listed with the paused ones and not with the downloading ones.
TEST(DownloadsScreen, FilterAndSearchMatrix)
{
    using C = DownloadStatusController;
    // finished, paused, failed -> all, downloaded, paused, downloading
    const struct {
        bool finished, paused, failed;
        // Indexed by the filter number given to passes(), so the order here must match the filter
        // numbering: 0 all, 1 downloaded, 2 paused, 3 downloading.
        bool pass[4];
    } cases[] = {
        {false, false, false, {true, false, false, true}}, {false, true, false, {true, false, true, false}},
        {false, false, true, {true, false, true, false}}, // a failed task offers continue
        {true, true, false, {true, true, false, false}}, // restored finished tasks are paused too
        {true, false, false, {true, true, false, false}},
    };
    for (const auto &c : cases)
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ(C::passes(f, c.finished, c.paused, c.failed), c.pass[f])
                << "finished " << c.finished << " paused " << c.paused << " failed " << c.failed << " filter " << f;
    // The search finds a substring anywhere in the name and ignores case; an empty search matches.
    EXPECT_TRUE(C::matchesSearch(QStringLiteral("my.abc.mkv"), QStringLiteral("ABC")));
    EXPECT_TRUE(C::matchesSearch(QStringLiteral("my.abc.mkv"), QString()));
    EXPECT_FALSE(C::matchesSearch(QStringLiteral("my.abd.mkv"), QStringLiteral("abc")));
}

// One model is changed step by step and turned into a row after each change, so the order of the
// blocks matters: each builds on the byte counts left by the one before.
TEST(DownloadsScreen, CardsOfEachState)
{
    DownloadTaskModel m;
    m.url = QStringLiteral("http://127.0.0.1/a.mkv");
    m.fileName = QStringLiteral("a.mkv");
    m.downloadedBytes = 700;
    m.totalBytes = 1000;
    const auto paused = DownloadStatusController::rowOf(DownloadTask(m, DownloadTask::Status::Paused));
    EXPECT_TRUE(paused.paused);
    EXPECT_FALSE(paused.finished);
    // 700 of 1000 bytes is 0.7, which the card shows as 70%.
    EXPECT_DOUBLE_EQ(paused.progress, 0.7);
    EXPECT_EQ(paused.percent, QStringLiteral("70%"));
    EXPECT_EQ(paused.sizeText, QStringLiteral("700.00 B / 1000.00 B"));
    // A failure is not a pause: the card says it failed and offers a retry.
    const auto failed = DownloadStatusController::rowOf(DownloadTask(m, DownloadTask::Status::Failed));
    EXPECT_TRUE(failed.failed);
    EXPECT_FALSE(failed.paused);
    EXPECT_FALSE(paused.failed);

    m.totalBytes = 0; // unknown size: never finished by division
    const auto unknown = DownloadStatusController::rowOf(DownloadTask(m, DownloadTask::Status::Running));
    EXPECT_FALSE(unknown.finished);
    EXPECT_EQ(unknown.percent, QStringLiteral("0%"));
    EXPECT_EQ(unknown.sizeText, QStringLiteral("700.00 B / 0 B"));
    // Without a total there is nothing to estimate from, so a placeholder stands for the time.
    EXPECT_EQ(unknown.remaining, QStringLiteral("--:--"));

    m.totalBytes = 1000;
    m.downloadedBytes = 1000;
    // No status is passed here, it has to follow from the model. With 1000 of 1000 bytes the row
    // must be finished, and must not be shown as paused as well.
    const auto done = DownloadTask::fromModel(m);
    const auto row = DownloadStatusController::rowOf(*done);
    EXPECT_TRUE(row.finished);
    EXPECT_FALSE(row.paused);
    EXPECT_EQ(row.percent, QStringLiteral("100%"));
}

// The choice goes by the extension, ignoring case, as "b.MP4" shows. Subtitles and archives are
// accepted too. A name without an extension is refused, so an unknown kind does not open directly.
TEST(DownloadsScreen, OnlyMediaOpensInItsApplication)
{
    for (const char *name : {"a.mkv", "b.MP4", "c.srt", "d.zip", "e.mka"})
        EXPECT_TRUE(DownloadStatusController::opensDirectly(QLatin1String(name))) << name;
    for (const char *name : {"a.desktop", "b.sh", "c.exe", "noext", "d.html"})
        EXPECT_FALSE(DownloadStatusController::opensDirectly(QLatin1String(name))) << name;
}

// At most one note is given and the first match wins: 10bit, then 3D, then the cinema recordings.
// "1080p 3D HDCAM" therefore gets the 3D note. The 10bit match is case-sensitive, so "10Bit" gets
// none.
TEST(DownloadBox, QualityNotesInTheirOrder)
{
    // The three notes say, in order: more colour depth and better clarity; two images, watchable
    // only with special glasses; low quality, recorded from a cinema screen.
    const QString tenBit = QStringLiteral("نسخه های 10bit دارای عمق رنگ بیشتر و وضوح بهتری میباشند.");
    const QString threeD = QStringLiteral(
        "نسخه سه بعدی دارای دو تصویر می باشد و فقط با عینک مخصوص قابل تماشا می باشد.");
    const QString cinema = QStringLiteral("نسخه دارای کیفیت پایین ضبط شده از پرده سینما می باشد.");
    const struct {
        const char *quality;
        QString note;
    } cases[] = {{"1080p 10bit 3D", tenBit}, {"1080p 3D HDCAM", threeD},
                 {"720p HDCAM", cinema},     {"480p TS", cinema},
                 {"720p CAM", cinema},       {"1080p 10Bit", QString()},
                 {"720p WEB-DL", QString()}, {"", QString()}};
    for (const auto &c : cases)
        EXPECT_EQ(DownloadPageController::qualityNote(QLatin1String(c.quality)), c.note) << c.quality;
}

TEST(DownloadBox, CopyAllAndOpenGroupsAcrossSeasons)
{
    // Each link is followed by a newline, the last one included, while an empty list gives an
    // empty text and not a lone newline.
    EXPECT_EQ(DownloadPageController::joinLinks({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
              QStringLiteral("a\nb\nc\n"));
    EXPECT_EQ(DownloadPageController::joinLinks({}), QString());
    DownloadPageController box;
    box.toggleGroup(1);
    // The key is the position alone: position 1 is open in every season.
    EXPECT_FALSE(DownloadPageController::groupOpen(box.openGroups(), 0));
    EXPECT_TRUE(DownloadPageController::groupOpen(box.openGroups(), 1));
    EXPECT_FALSE(DownloadPageController::groupOpen(box.openGroups(), 2));
    // A second toggle of the same position closes it again.
    box.toggleGroup(1);
    EXPECT_FALSE(DownloadPageController::groupOpen(box.openGroups(), 1));
}

// The folder dialog cannot be shown: the user is told by an error bar, no task is made,
// and the download's wait ends at once instead of waiting for an answer that never comes.
TEST(DownloadBox, AFolderDialogThatCannotOpenIsToldAndAddsNothing)
{
    QTemporaryDir dir;
    // The path is set on the class, so it must come before the save below, which then writes into
    // the temporary directory.
    LocalStorageCore::setFilePath(dir.filePath(QStringLiteral("prefs.json")));
    LocalStorageCore().save(QString::fromLatin1(LocalStorageCore::kUseInAppDownloader), true);
    QQmlEngine engine;
    DialogFolderChooser windowless(&engine, nullptr);
    auto &manager = DownloadManager::instance();
    manager.setFolderChooser(&windowless);
    // The manager is shared by the whole process and may already hold tasks, so the count is
    // compared with this value and not with zero.
    const int before = manager.taskCount();

    auto direct = test::awaitTask(
        manager.enqueueDownload(QStringLiteral("http://127.0.0.1:9/dl/a.mkv"), QStringLiteral("a.mkv"), true, {}));
    // Checked before get(), because the claim is that the wait has ended; get() then shows that it
    // ended with the exception.
    ASSERT_TRUE(direct.done);
    EXPECT_THROW(direct.get(), FolderChooserUnavailable);

    DownloadPageController box;
    // The same failure through the page controller: here no exception reaches the caller, and the
    // error bar is what tells the user.
    box.launchUrl(QStringLiteral("http://127.0.0.1:9/dl/a.mkv"), true, true);
    ASSERT_TRUE(test::waitUntil([] { return SnackMixin::instance().isVisible(); }));
    EXPECT_TRUE(SnackMixin::instance().isError());
    // The text says that the folder window did not open and the download was not added.
    EXPECT_EQ(SnackMixin::instance().text(), QStringLiteral("پنجره انتخاب پوشه باز نشد؛ دانلود اضافه نشد"));
    EXPECT_EQ(manager.taskCount(), before);
    // The chooser is a local object and the manager outlives it, so the pointer is taken back
    // before the chooser is destroyed.
    manager.setFolderChooser(nullptr);
    SnackMixin::instance().dismissCurrent();
}
