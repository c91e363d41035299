/*
 * Times poster loading through CachedImage against two plain yardsticks, with the posters served
 * by the demo service. Cold loads of new addresses are set against a parallel curl run, and
 * repeated loads of known addresses against QImageReader decoding the cached files directly. The
 * cold rounds must come first, because round 0 leaves in the cache the files that the later rounds
 * decode and load again. The cache directory is a temporary one, set through the environment
 * before the application object is created, so earlier runs leave nothing in it.
 */
#include "../support/bench_support.h"
#include "core/images/cached_image.h"
#include "core/images/image_cache.h"
#include "demo_service_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>
#include <vector>

using namespace kivorel;

namespace {

constexpr int kPosters = 200;

// Addresses of 200 posters; the round tag makes every round's addresses new.
QStringList addresses(const QString &base, int round)
{
    // Just 64 picture paths are used, repeated through i % 64, while the i in the query keeps all
    // 200 addresses distinct: i = 1 and i = 65 both ask for 1234537.jpg with different queries.
    QStringList out;
    for (int i = 0; i < kPosters; ++i)
        out << base + QStringLiteral("posters/%1.jpg?r=%2&i=%3").arg(1234500 + 37 * (i % 64)).arg(round).arg(i);
    return out;
}

// Milliseconds until every view shows its poster.
double loadIntoViews(const QStringList &urls)
{
    std::vector<std::unique_ptr<CachedImage>> views;
    QElapsedTimer t;
    t.start();
    for (const auto &u : urls) {
        views.push_back(std::make_unique<CachedImage>());
        views.back()->setSource(QUrl(u));
    }
    // A view in the Error state counts as finished too. The loop has no time limit, so without
    // that a single failed poster would keep it waiting forever.
    for (;;) {
        int ready = 0;
        for (const auto &v : views)
            ready += v->status() == CachedImage::Ready || v->status() == CachedImage::Error;
        if (ready == int(views.size()))
            break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return double(t.nsecsElapsed()) / 1e6;
}

double decodeFiles(const QStringList &files)
{
    QElapsedTimer t;
    t.start();
    for (const auto &f : files) {
        QImageReader r(f);
        const QImage img = r.read();
        if (img.isNull())
            std::fprintf(stderr, "cannot decode %s\n", qPrintable(f));
    }
    return double(t.nsecsElapsed()) / 1e6;
}

double curlParallel(const QStringList &urls)
{
    QTemporaryFile config;
    config.open();
    for (const auto &u : urls)
        config.write(QStringLiteral("url = \"%1\"\noutput = \"/dev/null\"\n").arg(u).toUtf8());
    // curl reads this file from another process, so the buffered lines must reach the disk before
    // it starts.
    config.flush();
    QElapsedTimer t;
    t.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), {"--silent", "--parallel", "--parallel-max", "6", "--header",
                                        "Connection: close", "--config", config.fileName()});
    curl.waitForFinished(60000);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    test::DemoServiceProcess demo;
    if (!demo.start()) {
        std::fprintf(stderr, "demo service did not start\n");
        return 1;
    }
    const QString base = demo.baseUrl();

    std::vector<double> cold, curl, warm, direct;
    for (int round = 0; round < 5; ++round) {
        // The tags 100 to 104 keep curl's addresses apart from the views' tags 0 to 4, so neither
        // side asks for an address the other has already fetched.
        curl.push_back(curlParallel(addresses(base, 100 + round)));
        cold.push_back(loadIntoViews(addresses(base, round)));
    }
    // The files the cache wrote for the first round, decoded straight from disk.
    QStringList files;
    auto &cache = ImageCache::instance();
    for (const auto &u : addresses(base, 0))
        files << QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/images")
                     .filePath(cache.fileFor(QUrl(u)));
    for (int i = 0; i < 5; ++i) {
        direct.push_back(decodeFiles(files));
        warm.push_back(loadIntoViews(addresses(base, 0)));
    }
    std::printf("cached into views: %.1f ms, QImageReader: %.1f ms; first load: %.1f ms, curl: %.1f ms\n",
                bench::median(warm), bench::median(direct), bench::median(cold), bench::median(curl));
    bench::printSpread("cached_posters_vs_qimagereader", bench::side("cached into views", warm, "ms"),
                       bench::side("QImageReader", direct, "ms"));
    bench::printFigure("cached_posters_vs_qimagereader", bench::median(warm) / bench::median(direct), 1.3);
    bench::printSpread("first_load_vs_curl_parallel", bench::side("first load", cold, "ms"),
                       bench::side("curl --parallel", curl, "ms"));
    bench::printFigure("first_load_vs_curl_parallel", bench::median(cold) / bench::median(curl), 1.5);
    return 0;
}
