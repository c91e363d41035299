/*
 * Drives an image cache through download, reuse from disk, repair, eviction and refusal, and
 * counts requests to tell a stored image from a fetched one. Posters come from a demo service
 * process that the tests share and reset before each test; damaged, huge or silent answers come
 * from a small server inside the test process. That server and the callbacks need a running Qt
 * event loop, so the tests wait by spinning it and not by blocking. A second cache on the same
 * folder plays the part of a restart.
 */
#include "core/images/image_cache.h"
#include "demo_service_process.h"
#include "test_support.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// A loopback server scripted per path: an answer, or silence for any other path.
class ScriptedServer : public QObject {
public:
    // listen is given no port, so the system picks a free one, which url() then reads back. The
    // handlers run on the test's thread, while it spins the event loop.
    ScriptedServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    // A request head can arrive in pieces, so the bytes are gathered per socket
                    // until the blank line that ends it.
                    QByteArray &in = m_received[s];
                    in += s->readAll();
                    if (!in.contains("\r\n\r\n"))
                        return;
                    // The second word of the request line: "GET /good HTTP/1.1" gives /good.
                    const QByteArray path = in.split(' ').value(1);
                    if (!m_answers.contains(path))
                        return; // says nothing, holds the connection
                    const QByteArray &body = m_answers[path];
                    // The length is that of the scripted body even when it is a cut image. The
                    // transfer is therefore complete, and the damage can show only in the picture
                    // data.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
    }
    void answer(const QByteArray &path, const QByteArray &body) { m_answers[path] = body; }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

private:
    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_answers;
    QHash<QTcpSocket *, QByteArray> m_received;
};

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, Qt::darkBlue);
    g.setColorAt(1, Qt::yellow);
    p.fillRect(image.rect(), g);
    return image;
}

// Starts from all ones, takes each byte lowest bit first and inverts the result, as PNG requires
// for its chunks. Empty data gives 0.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (const char c : data) {
        // char may be signed; without the cast a byte such as 0x89 would also flip the upper 24
        // bits.
        crc ^= quint8(c);
        // The subtraction builds a mask, all ones if the lowest bit is set and 0 if not, so the
        // constant is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A whole, valid black-and-white PNG: tens of kilobytes declaring a huge picture.
QByteArray hugePng(int side)
{
    // A chunk is length, type, data and checksum. The length counts the data alone, while the
    // checksum covers type and data.
    const auto chunk = [](const char *type, const QByteArray &data) {
        QByteArray out(4, 0);
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        const QByteArray body = QByteArray(type) + data;
        QByteArray crc(4, 0);
        qToBigEndian<quint32>(crc32(body), crc.data());
        return out + body + crc;
    };
    QByteArray header(13, 0);
    qToBigEndian<quint32>(quint32(side), header.data());
    qToBigEndian<quint32>(quint32(side), header.data() + 4);
    header[8] = 1; // bit depth; colour type 0: grey
    // Each row is a filter byte of 0 and one bit per pixel, so side must be a multiple of 8. For
    // 16384 that is 16384 * 2049 = 33570816 bytes.
    const QByteArray rows(qsizetype(side) * (1 + side / 8), 0);
    // qCompress puts a four-byte length before the zlib stream. PNG wants the stream alone, so
    // mid(4) drops it.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", qCompress(rows, 9).mid(4))
           + chunk("IEND", {});
}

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
    // The tests compare posterRequests() with exact counts, so requests recorded for an earlier
    // test must be gone.
    void SetUp() override { ASSERT_TRUE(s_demo->reset()); }

    static QUrl poster(int i)
    {
        // Each i gives its own address: poster(2) is posters/1234574.jpg.
        return QUrl(s_demo->baseUrl() + QStringLiteral("posters/%1.jpg").arg(1234500 + 37 * i));
    }
    int posterRequests() const
    {
        int n = 0;
        for (const auto &r : s_demo->requests())
            n += r["path"].get<std::string>().rfind("posters/", 0) == 0;
        return n;
    }

    // Loads one image; returns it (null on failure).
    static QImage load(ImageCache &cache, const QUrl &url, QSize shown = {}, QString *error = nullptr)
    {
        // The result comes through a callback, so the event loop spins until it has run. The
        // default shown is an invalid size, which asks for the image undiminished.
        QImage out;
        bool done = false;
        cache.request(
            url, nullptr,
            [&](const QImage &image, const QString &e) {
                out = image;
                done = true;
                if (error)
                    *error = e;
            },
            shown);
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
    // The first cache is destroyed by now, so only the folder can supply the poster.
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
        // n goes up here, so the rounds use posters 1 and 11, with folders ending in 1 and 2.
        const QUrl url = poster(1 + 10 * n++);
        ImageCache cache({.folder = dir.path() + QString::number(n)});
        ASSERT_FALSE(load(cache, url).isNull());
        QFile file(QDir(dir.path() + QString::number(n)).filePath(cache.fileFor(url)));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The good bytes must be read before the file is emptied. Closing it then writes the
        // damaged ones out before the cache reads the file again.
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
    // The size of a real poster sets the bound below; the extra half leaves room for posters that
    // differ a little in size.
    const qint64 one = probe.diskBytes();
    ASSERT_GT(one, 0);

    // Room for about three posters.
    ImageCache cache({.folder = dir.path() + "/lru", .maxBytes = one * 3 + one / 2});
    for (int i : {2, 3, 4})
        ASSERT_FALSE(load(cache, poster(i)).isNull());
    ASSERT_FALSE(load(cache, poster(2)).isNull()); // 2 is now the most recent; 3 the oldest
    // From the oldest, the order is now 3, 4, 2. A fourth poster would take about 4 * one against
    // a bound of 3.5 * one, so 3 has to go.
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
        // Flushed before the time is set, because buffered bytes written later would move the
        // modification time back to now.
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSecs), QFileDevice::FileModificationTime));
    };
    write("0123.img", 3600);
    write("4567.img.part", 3600);
    write("89ab.img", 0); // may be a download whose row is on its way
    // Constructing the cache is enough to start the clean-up, which may finish later, hence the
    // wait.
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
    // The cast gives the three entries one type, which a braced list in a for loop needs.
    for (QObject *ctx : {static_cast<QObject *>(nullptr), &gone, dies})
        cache.request(poster(6), ctx, [&](const QImage &image, const QString &) { done += !image.isNull(); });
    delete dies; // a view that went away is not called
    test::waitUntil([&] { return done == 2; });
    // The wait above ends at the second call; the extra time lets an unwanted third one show.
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

TEST_F(ImageCacheTest, ALargerImageIsDecodedOnlyAsLargeAsItIsShown)
{
    // The scale is the larger of the two side ratios, but at most 1. For 100 x 100 it is
    // max(100/300, 100/450) = 1/3, which gives 100 x 150. For 600 x 900 it would be 2, so the
    // poster stays as it is.
    const struct {
        QSize shown;
        QSize decoded;
    } cases[] = {
        {{}, {300, 450}},
        {{100, 150}, {100, 150}},
        {{100, 100}, {100, 150}}, // covers the view, which crops it
        {{600, 900}, {300, 450}}, // never enlarged
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown.width() << "x" << c.shown.height());
        // Each case needs an empty folder, or it would find the poster of the case before and make
        // no request.
        ImageCache cache({.folder = dir.path() + QStringLiteral("/%1").arg(n++)});
        EXPECT_EQ(load(cache, poster(8), c.shown).size(), c.decoded); // downloaded
        EXPECT_EQ(load(cache, poster(8), c.shown).size(), c.decoded); // from the disk
        EXPECT_EQ(cache.networkRequests(), 1);
    }
}

TEST_F(ImageCacheTest, HostileImagesAreRefusedAndNotKept)
{
    ScriptedServer server;
    const QByteArray jpeg = encoded(gradient({300, 450}), "JPG");
    const QByteArray png = encoded(gradient({300, 450}), "PNG");
    // The huge picture is complete, so its refusal has to come from the declared size and not from
    // a decoding error.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        // Decoded as declared, it would take 32 MB; in colour, 1 GiB.
        {"huge", hugePng(16384)},
        {"jpeg-cut", jpeg.left(jpeg.size() * 2 / 3)},
        {"png-cut", png.left(png.size() * 2 / 3)},
    };
    ImageCache cache({.folder = dir.path()});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray path = QByteArray("/") + c.name;
        server.answer(path, c.bytes);
        QString error;
        EXPECT_TRUE(load(cache, server.url(path), {}, &error).isNull());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(cache.isCached(server.url(path)));
    }
    EXPECT_EQ(cache.diskBytes(), 0);
    // The whole files themselves are fine.
    server.answer("/jpeg", jpeg);
    // Loads the uncut JPEG through the same server and cache, which shows that the refusals above
    // come from the bytes and not from the set-up.
    EXPECT_EQ(load(cache, server.url("/jpeg")).size(), QSize(300, 450));
}

TEST_F(ImageCacheTest, ServersThatSayNothingNeitherHoldNorBlockPosters)
{
    ScriptedServer server;
    server.answer("/good", encoded(gradient({300, 450}), "JPG"));
    ImageCache cache({.folder = dir.path()});
    for (int i = 0; i < 12; ++i)
        cache.request(server.url(QStringLiteral("/silent/%1").arg(i)), nullptr, [](const QImage &, const QString &) {});
    // Gives the silent requests time to go out first, so /good has to get through while they are
    // still waiting.
    test::spin(100ms);
    EXPECT_EQ(load(cache, server.url("/good")).size(), QSize(300, 450));

    // Alone, a silent one still ends, with an error, after the time-out.
    ImageCache quick({.folder = dir.path() + "/quick", .transferTimeoutMs = 500});
    QString error;
    EXPECT_TRUE(load(quick, server.url("/silent/alone"), {}, &error).isNull());
    // A null image could also mean that the wait in load() gave up. The error text shows that the
    // cache itself ended the request.
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
