// The play page pushed through the route stack as the app pushes it, against the
// demo service, and the mpv command line on the same address in the same run:
// time from the route push to the first shown video frame vs
// `mpv --vo=null --frames=1` (median of 5 each), and resident memory after 20
// open/close cycles against after the first. Every close must leave, within a
// second, no page, state, player, video item, renderer or engine behind.
#include "bench_support.h"
#include "bench_window.h"
#include "play_route.h"
#include "playback/engine/mpv_player.h"
#include "playback/engine/mpv_video_item.h"
#include "playback/play/play_page_state.h"
#include "shell/routes/navigator.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)

namespace {

using kivorel::bench::waitFor;

// The test pattern paints colour over the whole frame; the loading layer and
// the page below are near black.
bool showsVideo(const QImage &image)
{
    int coloured = 0, total = 0;
    for (int y = image.height() / 8; y < image.height(); y += image.height() / 8) {
        for (int x = image.width() / 8; x < image.width(); x += image.width() / 8) {
            ++total;
            if (qGray(image.pixel(x, y)) > 40)
                ++coloured;
        }
    }
    return coloured * 2 > total;
}

double mpvFirstFrameMs(const QString &address)
{
    QProcess mpv;
    mpv.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    mpv.start(QStringLiteral("mpv"),
              {QStringLiteral("--no-config"), QStringLiteral("--vo=null"), QStringLiteral("--frames=1"), address});
    const bool finished = mpv.waitForFinished(30000);
    const double ms = clock.nsecsElapsed() / 1e6;
    // Without a sound device mpv ends with 2 after showing the frame; the
    // video output line tells that the frame was there.
    const QByteArray output = mpv.readAll();
    if (!finished || mpv.exitStatus() != QProcess::NormalExit || !output.contains("VO: [null]")) {
        std::fprintf(stderr, "mpv failed: %s\n", output.constData());
        return -1;
    }
    return ms;
}

// What a closed play page may have left behind.
QString leftBehind()
{
    QStringList left;
    const auto note = [&left](int count, const char *what) {
        if (count)
            left << QStringLiteral("%1 %2").arg(count).arg(QLatin1String(what));
    };
    note(kivorel::PlayPageState::liveCount(), "page states");
    note(kivorel::MpvPlayer::liveCount(), "players");
    note(kivorel::MpvVideoItem::liveCount(), "video items");
    note(kivorel::MpvVideoItem::liveRenderers(), "renderers");
    note(kivorel::MpvHandle::liveCount(), "engines");
    return left.join(QStringLiteral(", "));
}

class Bench {
public:
    explicit Bench(const QVariantMap &arguments) : m_arguments(arguments) { }

    bool ready()
    {
        QString why;
        if (!waitFor([&] { return m_host.ready(&why); }, 5000)) {
            std::fprintf(stderr, "route window: %s\n", qPrintable(why));
            return false;
        }
        return true;
    }

    // Milliseconds from the push to the first swapped frame showing the video; -1 on failure.
    double timeToFirstFrame()
    {
        QElapsedTimer clock;
        clock.start();
        QQuickItem *page = open();
        if (!page)
            return -1;
        auto *state = page->property("playState").value<kivorel::PlayPageState *>();
        double ms = -1;
        // Polled on the GUI thread: a grab waits for the frame being rendered.
        waitFor(
            [&] {
                if (!state->isLoading() && showsVideo(m_host.window().grabWindow()))
                    ms = clock.nsecsElapsed() / 1e6;
                return ms >= 0;
            },
            30000);
        close(page);
        return ms;
    }

    bool cycle()
    {
        QQuickItem *page = open();
        if (!page)
            return false;
        auto *state = page->property("playState").value<kivorel::PlayPageState *>();
        const bool ok = waitFor([&] { return !state->isLoading(); }, 30000);
        waitFor([] { return false; }, 100);
        return close(page) && ok;
    }

private:
    QQuickItem *open()
    {
        if (!kivorel::Navigator::instance().pushNamed(QStringLiteral("/player"), m_arguments))
            return nullptr;
        QQuickItem *page = m_host.currentPage();
        if (!page || page->objectName() != QLatin1String("playPage")) {
            std::fprintf(stderr, "the route did not put the play page on top\n");
            return nullptr;
        }
        return page;
    }

    // Through the overlay's back action, as the back button closes the page; the
    // page and all it made must be gone within a second.
    bool close(QQuickItem *page)
    {
        QPointer<QQuickItem> alive = page;
        QObject *overlay = page->findChild<QObject *>(QStringLiteral("controls"));
        QMetaObject::invokeMethod(overlay->property("controls").value<QObject *>(), "back");
        const bool gone = waitFor([&] { return alive.isNull() && m_host.settled() && leftBehind().isEmpty(); }, 1000);
        if (!gone)
            std::fprintf(stderr, "a second after closing: %s%s\n", alive ? "the page, " : "", qPrintable(leftBehind()));
        waitFor([] { return false; }, 100);
        return gone;
    }

    QVariantMap m_arguments;
    kivorel::test::RouteWindow m_host;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "run under a display, e.g. xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    kivorel::MpvPlayer::prepareProcess();
    kivorel::test::DemoServiceProcess demo;
    if (!demo.start()) {
        std::fprintf(stderr, "the demo service did not start\n");
        return 1;
    }
    QString error;
    const auto film = kivorel::test::fetchDemoFilm(demo, &error);
    if (!film) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QVariantMap arguments = film->player;
    arguments[QStringLiteral("startFrom")] = QStringLiteral("0"); // the same frame mpv shows first
    const QString address = demo.baseUrl() + QStringLiteral("media/clips/clip_480.mp4");

    Bench bench(arguments);
    if (!bench.ready())
        return 1;
    constexpr int kRuns = 5;
    std::vector<double> pageMs, mpvMs;
    for (int i = 0; i < kRuns; ++i) {
        pageMs.push_back(bench.timeToFirstFrame());
        mpvMs.push_back(mpvFirstFrameMs(address));
        std::printf("run %d: route push to first frame %.1f ms, mpv %.1f ms\n", i + 1, pageMs.back(), mpvMs.back());
        std::fflush(stdout);
        if (pageMs.back() < 0 || mpvMs.back() < 0) {
            std::fprintf(stderr, "run %d showed no video frame\n", i + 1);
            return 1;
        }
    }

    // Resident memory read five times a little apart after the first cycle and after
    // the twentieth: the medians are compared.
    const auto residentRuns = [] {
        std::vector<double> kib;
        for (int i = 0; i < 5; ++i) {
            waitFor([] { return false; }, 100);
            kib.push_back(double(kivorel::bench::residentKiB()));
        }
        return kib;
    };
    std::vector<double> afterFirst;
    for (int i = 1; i <= 20; ++i) {
        if (!bench.cycle()) {
            std::fprintf(stderr, "cycle %d failed\n", i);
            return 1;
        }
        if (i == 1)
            afterFirst = residentRuns();
    }
    const std::vector<double> afterTwenty = residentRuns();

    using kivorel::bench::median;
    using kivorel::bench::side;
    const double page = median(pageMs);
    const double mpv = median(mpvMs);
    kivorel::bench::printSpread("first_frame_vs_mpv_ratio", side("route push to first video frame", pageMs, "ms"),
                                side("mpv --vo=null --frames=1", mpvMs, "ms"));
    kivorel::bench::printFigure("first_frame_vs_mpv_ratio", page > 0 && mpv > 0 ? page / mpv : 99, 0.8);
    kivorel::bench::printSpread("resident_after_20_vs_1_cycle_ratio", side("after 20 cycles", afterTwenty, "KiB"),
                                side("after 1 cycle", afterFirst, "KiB"));
    kivorel::bench::printFigure("resident_after_20_vs_1_cycle_ratio",
                                median(afterFirst) > 0 ? median(afterTwenty) / median(afterFirst) : 99, 1.05);
    return 0;
}
