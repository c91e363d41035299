#include "demo_service_process.h"
#include "images/image_cache.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivorel;

namespace {

class ImageCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_demo = new test::DemoServiceProcess;
        ASSERT_TRUE(s_demo->start());
    }
    static void TearDownTestSuite()
    {
        delete s_demo;
        s_demo = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_demo->reset()); }

    static QUrl poster(int i) { return QUrl(s_demo->baseUrl() + QStringLiteral("posters/%1.jpg").arg(1234500 + 37 * i)); }
    int posterRequests() const
    {
        int n = 0;
        for (const auto &r : s_demo->requests())
            n += r["path"].get<std::string>().rfind("posters/", 0) == 0;
        return n;
    }

    // Loads one image; returns it (null on failure).
    static QImage load(ImageCache &cache, const QUrl &url)
    {
        QImage out;
        bool done = false;
        cache.request(url, nullptr, [&](const QImage &image, const QString &) {
            out = image;
            done = true;
        });
        test::waitUntil([&] { return done; });
        return out;
    }

    QTemporaryDir dir;
    static test::DemoServiceProcess *s_demo;
};
test::DemoServiceProcess *ImageCacheTest::s_demo = nullptr;

TEST_F(ImageCacheTest, ASecondLoadReadsNoNetworkEvenAfterARestart)
{
    {
        ImageCache cache({.folder = dir.path()});
        EXPECT_EQ(load(cache, poster(0)).size(), QSize(300, 450));
        EXPECT_EQ(load(cache, poster(0)).size(), QSize(300, 450));
        EXPECT_EQ(cache.networkRequests(), 1);
    }
    ImageCache again({.folder = dir.path()});
    EXPECT_FALSE(load(again, poster(0)).isNull());
    EXPECT_EQ(again.networkRequests(), 0);
    EXPECT_EQ(posterRequests(), 1);
}

TEST_F(ImageCacheTest, ADamagedCachedFileIsFetchedAgain)
{
    // Garbage, and a cut-off poster whose first half would still decode.
    const std::vector<std::function<QByteArray(const QByteArray &)>> damages = {
        [](const QByteArray &) { return QByteArray("not an image"); },
        [](const QByteArray &good) { return good.left(good.size() / 2); },
    };
    int n = 0;
    for (const auto &damage : damages) {
        SCOPED_TRACE(n);
        const QUrl url = poster(1 + 10 * n++);
        ImageCache cache({.folder = dir.path() + QString::number(n)});
        ASSERT_FALSE(load(cache, url).isNull());
        QFile file(QDir(dir.path() + QString::number(n)).filePath(cache.fileFor(url)));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray damaged = damage(file.readAll());
        file.resize(0);
        file.write(damaged);
        file.close();
        const QImage image = load(cache, url);
        EXPECT_EQ(image.size(), QSize(300, 450));
        EXPECT_EQ(cache.networkRequests(), 2);
        // And the repaired copy serves the next load.
        EXPECT_FALSE(load(cache, url).isNull());
        EXPECT_EQ(cache.networkRequests(), 2);
    }
}

TEST_F(ImageCacheTest, TheBoundEvictsTheLeastRecentlyUsed)
{
    ImageCache probe({.folder = dir.path() + "/probe"});
    ASSERT_FALSE(load(probe, poster(2)).isNull());
    const qint64 one = probe.diskBytes();
    ASSERT_GT(one, 0);

    // Room for about three posters.
    ImageCache cache({.folder = dir.path() + "/lru", .maxBytes = one * 3 + one / 2});
    for (int i : {2, 3, 4})
        ASSERT_FALSE(load(cache, poster(i)).isNull());
    ASSERT_FALSE(load(cache, poster(2)).isNull()); // 2 is now the most recent; 3 the oldest
    ASSERT_FALSE(load(cache, poster(5)).isNull());
    EXPECT_LE(cache.diskBytes(), one * 3 + one / 2);
    EXPECT_FALSE(cache.isCached(poster(3)));
    EXPECT_FALSE(QFile::exists(QDir(dir.path() + "/lru").filePath(cache.fileFor(poster(3)))));
    for (int i : {2, 4, 5})
        EXPECT_TRUE(cache.isCached(poster(i))) << i;
}

TEST_F(ImageCacheTest, FilesWithoutARowAreRemovedButRecentOnesAreLeft)
{
    {
        ImageCache cache({.folder = dir.path()});
        ASSERT_FALSE(load(cache, poster(7)).isNull());
    }
    const QDir folder(dir.path());
    const auto write = [&](const QString &name, int ageSecs) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left over");
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSecs), QFileDevice::FileModificationTime));
    };
    write("0123.img", 3600);
    write("4567.img.part", 3600);
    write("89ab.img", 0); // may be a download whose row is on its way
    ImageCache cache({.folder = dir.path()});
    test::waitUntil([&] { return !folder.exists("0123.img") && !folder.exists("4567.img.part"); });
    EXPECT_FALSE(folder.exists("0123.img"));
    EXPECT_FALSE(folder.exists("4567.img.part"));
    EXPECT_TRUE(folder.exists("89ab.img"));
    EXPECT_TRUE(folder.exists(cache.fileFor(poster(7))));
    EXPECT_FALSE(load(cache, poster(7)).isNull());
    EXPECT_EQ(cache.networkRequests(), 0);
}

TEST_F(ImageCacheTest, TwoViewsAskingForOneAddressMakeOneRequest)
{
    ImageCache cache({.folder = dir.path()});
    int done = 0;
    QObject gone;
    auto *dies = new QObject;
    for (QObject *ctx : {static_cast<QObject *>(nullptr), &gone, dies})
        cache.request(poster(6), ctx, [&](const QImage &image, const QString &) { done += !image.isNull(); });
    delete dies; // a view that went away is not called
    test::waitUntil([&] { return done == 2; });
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(cache.networkRequests(), 1);
    EXPECT_EQ(posterRequests(), 1);
}

TEST_F(ImageCacheTest, AFailedDownloadReportsAnErrorAndCachesNothing)
{
    ImageCache cache({.folder = dir.path()});
    QString error;
    bool done = false;
    cache.request(QUrl(s_demo->baseUrl() + "posters/1.jpg"), nullptr, [&](const QImage &, const QString &e) {
        error = e;
        done = true;
    });
    test::waitUntil([&] { return done; });
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(cache.diskBytes(), 0);
}

} // namespace
