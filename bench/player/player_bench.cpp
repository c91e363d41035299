// The play page against the mpv command line on the same loopback address in
// the same run: time from page creation to the first shown video frame vs
// `mpv --vo=null --frames=1` (median of 5 each), and resident memory after 20
// open/close cycles against after the first.
#include "bench_support.h"
#include "clip_server.h"
#include "engine/mpv_player.h"
#include "models/kivorel_detail_model.h"
#include "play/play_page_state.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(Kivorel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Kivorel_PlaybackPlugin)

namespace {

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// testsrc2 paints colour over the whole frame; the loading layer is near black.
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
    mpv.start(QStringLiteral("mpv"), {QStringLiteral("--no-config"), QStringLiteral("--vo=null"),
                                       QStringLiteral("--frames=1"), address});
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

class Bench {
public:
    explicit Bench(const QString &address) : m_address(address)
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_window.resize(960, 540);
        m_window.setColor(Qt::black);
        m_window.show();
        waitFor([&] { return m_window.isExposed(); }, 5000);
    }

    QQuickItem *open()
    {
        kivorel::title::MoviesOnlinePlay film;
        film.file = m_address.toStdString();
        film.quality = "480";
        film.type = "subtitle";
        QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Kivorel/Playback/play/qml/PlayPageKit.qml")));
        auto *page = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{"data", QVariantList{QVariant::fromValue(film)}}, {"movieName", QStringLiteral("bench")}}));
        if (!page) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return nullptr;
        }
        page->setParentItem(m_window.contentItem());
        page->setSize(m_window.size());
        QObject::connect(page, SIGNAL(closeRequested()), page, SLOT(deleteLater()));
        return page;
    }

    // Milliseconds from creation to the first swapped frame showing the video; -1 on failure.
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
        waitFor([&] {
            if (!state->isLoading() && showsVideo(m_window.grabWindow()))
                ms = clock.nsecsElapsed() / 1e6;
            return ms >= 0;
        }, 30000);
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
        close(page);
        return ok;
    }

private:
    void close(QQuickItem *page)
    {
        QPointer<QQuickItem> alive = page;
        QMetaObject::invokeMethod(page->property("playState").value<QObject *>(), "requestClose");
        waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return alive.isNull();
        }, 5000);
        waitFor([] { return false; }, 200);
    }

    QString m_address;
    QQmlEngine m_engine;
    QQuickWindow m_window;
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
    const QString clips = kivorel::test::ensureClips();
    if (clips.isEmpty())
        return 1;
    kivorel::test::ClipServer server(clips);
    if (!server.running())
        return 1;
    const QString address = server.url(QStringLiteral("clips/480_subtitle.mp4")).toString();

    Bench bench(address);
    constexpr int kRuns = 5;
    std::vector<double> pageMs, mpvMs;
    for (int i = 0; i < kRuns; ++i) {
        pageMs.push_back(bench.timeToFirstFrame());
        mpvMs.push_back(mpvFirstFrameMs(address));
        std::printf("run %d: page %.1f ms, mpv %.1f ms\n", i + 1, pageMs.back(), mpvMs.back());
        std::fflush(stdout);
    }

    long afterFirst = 0;
    for (int i = 1; i <= 20; ++i) {
        if (!bench.cycle()) {
            std::fprintf(stderr, "cycle %d failed\n", i);
            return 1;
        }
        if (i == 1)
            afterFirst = kivorel::bench::residentKiB();
    }
    const long afterTwenty = kivorel::bench::residentKiB();

    const double page = kivorel::bench::median(pageMs);
    const double mpv = kivorel::bench::median(mpvMs);
    std::printf("page first frame: %.1f ms median; mpv --vo=null --frames=1: %.1f ms median\n", page, mpv);
    std::printf("resident: %ld KiB after 1 cycle, %ld KiB after 20\n", afterFirst, afterTwenty);
    kivorel::bench::printFigure("first_frame_vs_mpv_ratio", page > 0 && mpv > 0 ? page / mpv : 99, 1.5);
    kivorel::bench::printFigure("resident_after_20_vs_1_cycle_ratio", afterFirst > 0 ? double(afterTwenty) / afterFirst : 99, 1.2);
    return 0;
}
