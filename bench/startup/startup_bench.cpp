// Time from process start to the first frame of the window, and resident memory
// then, for the client against a bare Qt Quick window, median of 5 runs each. The
// client loads libmpv only with its first video, so the bare window loads none either.
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Launches each program as a child process and waits for the FIRST_FRAME line on its standard
// output, which carries the resident KiB. The clock starts just before the launch and is read when
// that line arrives, so process creation counts too. After one discarded run of each, client and
// bare window take turns, and their medians are divided. A sample left at zero means no line came,
// which ends the benchmark with exit code 1.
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
    // The second condition drains lines already buffered when the child has ended or stays silent
    // for 30 seconds; other output is skipped.
    while (child.waitForReadyRead(30000) || child.canReadLine()) {
        const QByteArray line = child.readLine().trimmed();
        if (line.startsWith("FIRST_FRAME ")) {
            sample.ms = clock.nsecsElapsed() / 1e6;
            // The prefix with its space is 12 characters, so "FIRST_FRAME 81234" yields 81234.
            sample.rssKiB = line.mid(12).toDouble();
            break;
        }
    }
    // The sample is already taken, so this wait is not measured; a child still running after it is
    // killed, so that it cannot overlap the next run.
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
    std::vector<double> clientMs, clientRss, baseMs, baseRss;
    runOnce(client, home); // warm the disk cache for both alike
    runOnce(baseline, home);
    for (int i = 0; i < kRuns; ++i) {
        const Sample c = runOnce(client, home);
        const Sample b = runOnce(baseline, home);
        if (c.ms <= 0 || b.ms <= 0) {
            std::fprintf(stderr, "a run did not report its first frame\n");
            return 1;
        }
        clientMs.push_back(c.ms);
        clientRss.push_back(c.rssKiB);
        baseMs.push_back(b.ms);
        baseRss.push_back(b.rssKiB);
    }
    using kivorel::bench::median;
    using kivorel::bench::side;
    kivorel::bench::printSpread("startup_vs_bare_window_ratio", side("client", clientMs, "ms"),
                                side("bare window", baseMs, "ms"));
    kivorel::bench::printFigure("startup_vs_bare_window_ratio", median(clientMs) / median(baseMs), 1.3);
    kivorel::bench::printSpread("startup_memory_ratio", side("client", clientRss, "KiB"),
                                side("bare window", baseRss, "KiB"));
    kivorel::bench::printFigure("startup_memory_ratio", median(clientRss) / median(baseRss), 1.5);
    return 0;
}
