// The splash screen's bootstrap (configuration over HTTPS, the AES archive, the home
// payload, then "/landing") against the demo service, against curl making the same
// three requests plus libzip decrypting the archive. The figure is the program's
// first start: a fresh process each run, timed from the splash's first frame. The
// splash has no fixed minimum display time, so none is left out. Median of several
// runs each; repeat bootstraps inside one process are printed too.
#include "bench_support.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "shell/splash/splash_controller.h"
#include "splash_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdio>

using namespace kivorel;

namespace {

// Runs the event loop in short slices until done() holds or the time is up. The result is a fresh
// call of done(), so a condition met during the last slice still counts as success.
bool waitFor(const std::function<bool()> &done, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Returns milliseconds, or -1 when the bootstrap shows an error, times out or ends on a route
// other than "/landing".
double clientRun()
{
    // The stored app URL is removed first so that a value kept from an earlier run cannot carry
    // over into this one.
    LocalStorageCore().remove(QLatin1String(LocalStorageCore::kAppUrl));
    QString route;
    auto services = SplashController::defaultServices();
    // The route is recorded instead of followed. The lambda holds a reference to route, which is
    // declared before the controller and so outlives it.
    services.replaceRoute = [&](const QString &r) { route = r; };
    SplashController controller;
    controller.setServices(services);
    QElapsedTimer clock;
    clock.start();
    controller.redirectPage();
    if (!waitFor([&] { return !route.isEmpty() || controller.errorShown(); }) || route != QLatin1String("/landing"))
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

// One start of the program with an empty profile, until it reports "/landing".
double programRun()
{
    // The directory is deleted on return, so the child has to be gone by then; the wait and kill
    // further down see to that.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("KIVOREL_REPORT_BOOTSTRAP"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    // Standard error goes straight to this program's own, which leaves standard output free for
    // the line searched for below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(KIVOREL_BINARY_DIR "/bin/kivorel"), {});
    double ms = -1;
    // waitForReadyRead() turns false once the child exits or stays silent for 30 seconds;
    // canReadLine() then still drains the complete lines already buffered.
    while (child.waitForReadyRead(30000) || child.canReadLine()) {
        const QByteArray line = child.readLine().trimmed();
        if (line.startsWith("BOOTSTRAP_MS ")) {
            // The prefix with its trailing space is 13 characters, so "BOOTSTRAP_MS 412.5" gives
            // 412.5. Without such a line ms stays at -1, which main() takes as a failed run.
            ms = line.mid(13).toDouble();
            break;
        }
    }
    if (!child.waitForFinished(10000)) {
        child.kill();
        child.waitForFinished();
    }
    return ms;
}

// Returns the response body. With --fail an HTTP error gives a non-zero exit code, so such an
// answer becomes an empty array, which baselineRun() reads as failure.
QByteArray curl(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("curl"), QStringList{QStringLiteral("-sS"), QStringLiteral("--fail")} + args);
    p.waitForFinished(30000);
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

// Succeeds once at least one byte of the first entry has been read with the password.
bool decrypt(const QByteArray &archive, const char *password)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer: it still belongs to archive, which must stay
    // alive until zip_close().
    zip_source_t *src = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    zip_t *za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!za) {
        // Opening hands the source over to the zip handle only on success. After a failure it is
        // still ours to free, and freeing a null source does nothing.
        zip_source_free(src);
        return false;
    }
    zip_file_t *f = zip_fopen_index_encrypted(za, 0, 0, password);
    char buf[4096];
    const bool ok = f && zip_fread(f, buf, sizeof buf) > 0;
    if (f)
        zip_fclose(f);
    zip_close(za);
    return ok;
}

// The three requests run one after another, each in its own curl process, so process starts are
// part of the time.
double baselineRun(const QString &configHost, const QString &ca, const QString &base)
{
    QElapsedTimer clock;
    clock.start();
    // An empty --data argument makes curl send a POST with an empty body.
    const QByteArray config = curl({QStringLiteral("--cacert"), ca, QStringLiteral("--data"), QString(),
                                    QStringLiteral("https://%1/api.php/").arg(configHost)});
    const QByteArray archive = curl(
        {QStringLiteral("--cacert"), ca, QStringLiteral("https://%1/bootstrap/info2.zip").arg(configHost)});
    const QByteArray splash = curl({base + QStringLiteral("splash")});
    if (config.isEmpty() || archive.isEmpty() || splash.isEmpty()) {
        // The three sizes show which request came back empty.
        std::fprintf(stderr, "curl failed: %d %d %d\n", int(config.size()), int(archive.size()), int(splash.size()));
        return -1;
    }
    if (!decrypt(archive, "demo-archive-password")) {
        std::fprintf(stderr, "the archive did not decrypt\n");
        return -1;
    }
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // This has to be set before QGuiApplication picks its platform plugin. A value given by the
    // caller is kept, and programRun() passes the variable on to the child.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    test::DemoBootstrap boot;
    if (!boot.start()) {
        std::fprintf(stderr, "the demo service did not start\n");
        return 1;
    }
    QTemporaryDir prefs;
    // The preferences go to a temporary file, set before clientRun() first touches the storage.
    LocalStorageCore::setFilePath(prefs.filePath(QStringLiteral("preferences.ini")));
    SessionVault::instance().setKeychainEnabled(false);

    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "run under a display, e.g. xvfb-run -a %s\n", argv[0]);
        // Exit code 2 sets a missing display apart from a failed run, which gives 1.
        return 2;
    }
    constexpr int kRuns = 9;
    std::vector<double> program, inProcess, baseline;
    const QString ca = boot.caPath();
    programRun(); // warm the disk cache
    // The three kinds of run alternate, so a slow spell of the machine falls on all of them rather
    // than on one.
    for (int i = 0; i < kRuns; ++i) {
        const double p = programRun();
        const double c = clientRun();
        const double b = baselineRun(boot.demo.tlsHost(), ca, boot.demo.baseUrl());
        // Failed runs return -1; stopping here keeps that value out of the medians.
        if (p < 0 || c < 0 || b < 0) {
            std::fprintf(stderr, "a run failed (program %.1f, in process %.1f, curl %.1f)\n", p, c, b);
            return 1;
        }
        program.push_back(p);
        inProcess.push_back(c);
        baseline.push_back(b);
    }
    using kivorel::bench::median;
    std::printf("first start, splash's first frame to /landing: %.1f ms; repeat bootstrap in one process: %.1f ms; "
                "curl x3 + libzip: %.1f ms (median of %d); fixed minimum display time left out: 0 ms\n",
                median(program), median(inProcess), median(baseline), kRuns);
    kivorel::bench::printSpread("bootstrap_time_ratio", kivorel::bench::side("program", program, "ms"),
                                kivorel::bench::side("baseline", baseline, "ms"));
    // The ratio uses the fresh-process runs, not the repeats in this process: medians of 300 ms
    // and 200 ms would give 1.5.
    kivorel::bench::printFigure("bootstrap_time_ratio", median(program) / median(baseline), 2.0);
    return 0;
}
