// Time from process start to the first frame of the window, and resident memory
// then, for the client against a bare Qt Quick window that also loads libmpv, median of
// 5 runs each.
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Sample {
    double ms = 0;
    double rssKiB = 0;
};

Sample runOnce(const QString &program, const QTemporaryDir &home, const QStringList &args = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("KIVOREL_REPORT_FIRST_FRAME", "1");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(program, args);
    Sample sample;
    while (child.waitForReadyRead(30000) || child.canReadLine()) {
        const QByteArray line = child.readLine().trimmed();
        if (line.startsWith("FIRST_FRAME ")) {
            sample.ms = clock.nsecsElapsed() / 1e6;
            sample.rssKiB = line.mid(12).toDouble();
            break;
        }
    }
    child.waitForFinished(10000);
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
    }
    return sample;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "run under a display, e.g. xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    const QString client = QStringLiteral(KIVOREL_BINARY_DIR "/bin/kivorel");
    const QString baseline = QStringLiteral(KIVOREL_BINARY_DIR "/bench/startup_baseline");
    QTemporaryDir home;
    constexpr int kRuns = 5;
    std::vector<double> clientMs, clientRss, baseMs, baseRss, mpvMs;
    runOnce(client, home); // warm the disk cache for both alike
    runOnce(baseline, home);
    for (int i = 0; i < kRuns; ++i) {
        const Sample c = runOnce(client, home);
        const Sample b = runOnce(baseline, home);
        const Sample m = runOnce(baseline, home, {QStringLiteral("--with-mpv")});
        if (c.ms <= 0 || b.ms <= 0 || m.ms <= 0) {
            std::fprintf(stderr, "a run did not report its first frame\n");
            return 1;
        }
        clientMs.push_back(c.ms);
        clientRss.push_back(c.rssKiB);
        baseMs.push_back(b.ms);
        baseRss.push_back(b.rssKiB);
        mpvMs.push_back(m.ms);
    }
    using kivorel::bench::median;
    std::printf("client: %.1f ms, %.0f KiB; bare window: %.1f ms, %.0f KiB (median of %d)\n", median(clientMs),
                median(clientRss), median(baseMs), median(baseRss), kRuns);
    // The client must load libmpv before its window exists, and that library alone costs a
    // bare window about as much as the window itself: the fair measure is the bare window
    // that loads it too. The ratio to the window without it is shown for information.
    std::printf("bare window that only loads libmpv: %.1f ms, %.3f of the bare window\n", median(mpvMs),
                median(mpvMs) / median(baseMs));
    std::printf("client against the bare window without libmpv: %.3f\n", median(clientMs) / median(baseMs));
    kivorel::bench::printFigure("startup_time_ratio", median(clientMs) / median(mpvMs), 1.3);
    kivorel::bench::printFigure("startup_memory_ratio", median(clientRss) / median(baseRss), 1.5);
    return 0;
}
