// The splash screen's bootstrap (configuration over HTTPS, the AES archive, the home
// payload, then "/landing") against the demo service, against curl making the same
// three requests plus libzip decrypting the archive. The splash has no fixed minimum
// display time, so none is left out. Median of several runs each.
#include "bench_support.h"
#include "splash_fixture.h"
#include "splash/splash_controller.h"
#include "storage/local_storage_core.h"
#include "storage/session_vault.h"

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

bool waitFor(const std::function<bool()> &done, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

double clientRun()
{
    LocalStorageCore().remove(QLatin1String(LocalStorageCore::kAppUrl));
    QString route;
    auto services = SplashController::defaultServices();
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

QByteArray curl(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("curl"), QStringList{QStringLiteral("-sS"), QStringLiteral("--fail")} + args);
    p.waitForFinished(30000);
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

bool decrypt(const QByteArray &archive, const char *password)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *src = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error);
    zip_t *za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!za) {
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

double baselineRun(const QString &configHost, const QString &ca, const QString &base)
{
    QElapsedTimer clock;
    clock.start();
    const QByteArray config = curl({QStringLiteral("--cacert"), ca, QStringLiteral("--data"), QString(),
                                    QStringLiteral("https://%1/api.php/").arg(configHost)});
    const QByteArray archive = curl({QStringLiteral("--cacert"), ca, QStringLiteral("https://%1/bootstrap/info2.zip").arg(configHost)});
    const QByteArray splash = curl({base + QStringLiteral("splash")});
    if (config.isEmpty() || archive.isEmpty() || splash.isEmpty()) {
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
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    test::DemoBootstrap boot;
    if (!boot.start()) {
        std::fprintf(stderr, "the demo service did not start\n");
        return 1;
    }
    QTemporaryDir prefs;
    LocalStorageCore::setFilePath(prefs.filePath(QStringLiteral("preferences.ini")));
    SessionVault::instance().setKeychainEnabled(false);

    const double first = clientRun(); // pays the one-time trust-store load of the process
    if (first < 0) {
        std::fprintf(stderr, "the bootstrap did not reach /landing\n");
        return 1;
    }
    constexpr int kRuns = 15;
    std::vector<double> client, baseline;
    const QString ca = boot.caPath();
    for (int i = 0; i < kRuns; ++i) {
        const double c = clientRun();
        const double b = baselineRun(boot.demo.tlsHost(), ca, boot.demo.baseUrl());
        if (c < 0 || b < 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        client.push_back(c);
        baseline.push_back(b);
    }
    using kivorel::bench::median;
    std::printf("first bootstrap of the process: %.1f ms (loads the trust store once)\n", first);
    std::printf("bootstrap to /landing: %.1f ms; curl x3 + libzip: %.1f ms (median of %d); "
                "fixed minimum display time left out: 0 ms\n",
                median(client), median(baseline), kRuns);
    kivorel::bench::printFigure("bootstrap_time_ratio", median(client) / median(baseline), 2.0);
    return 0;
}
