// bench/http: the cost of the HTTP core (session interceptor, time-out timers,
// JSON decoding, error mapping) over a bare QNetworkAccessManager, both against
// the demo service on loopback in the same run.
#include "bench_support.h"
#include "core/net/api_base_core.h"
#include "core/storage/jwt_token_helper.h"
#include "core/storage/local_storage_core.h"
#include "core/storage/session_vault.h"
#include "demo_service_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kivorel;

namespace {

// Must divide evenly by kRounds: main runs kRequests / kRounds requests per block (2000 / 20 =
// 100) and later demands exactly kRequests successes on each side, so a remainder would make every
// run report failed requests.
constexpr int kRequests = 2000;
// Alternating blocks, so drift hits both sides alike; the figure is the median of
// the blocks' ratios, which a burst of load on the machine does not move.
constexpr int kRounds = 20;
constexpr int kWarmUp = 200;

// Sends the requests strictly one after another, since each co_await ends before the next get. A
// request counts as good only if a response came back and its JSON is an array, so the decoding is
// part of the measured time.
QCoro::Task<int> throughCore(int n)
{
    int ok = 0;
    for (int i = 0; i < n; ++i) {
        auto response = co_await ApiBaseCore::create().getHTTP(QStringLiteral("faq"));
        ok += response && response->json.is_array();
    }
    co_return ok;
}

// The URL is taken by value because a coroutine keeps its own copy across suspensions; the manager
// is only pointed to and must outlive the task. Success here means no network error and a body
// that isn't empty, with no JSON parsing.
QCoro::Task<int> throughBareManager(QNetworkAccessManager *nam, QUrl url, int n)
{
    int ok = 0;
    for (int i = 0; i < n; ++i) {
        QNetworkRequest request(url);
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("Content-Type", "application/json");
        QNetworkReply *reply = nam->get(request);
        co_await qCoro(reply, &QNetworkReply::finished);
        ok += reply->error() == QNetworkReply::NoError && !reply->readAll().isEmpty();
        // The caller owns the reply. Deletion is left to the event loop because the coroutine may
        // have been resumed from inside this reply's own finished signal.
        reply->deleteLater();
    }
    co_return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before the first use of LocalStorageCore, so that the values saved below go to the
    // temporary directory and not to the user's own preferences.
    LocalStorageCore::setFilePath(dir.filePath(QStringLiteral("preferences.ini")));
    SessionVault::instance().setKeychainEnabled(false);
    QCoro::waitFor(SessionVault::instance().load());

    test::DemoServiceProcess demo;
    if (!demo.start()) {
        std::fprintf(stderr, "bench/http: the demo service did not start\n");
        return 1;
    }
    // Signed in, so the interceptor does its whole work on every request.
    const QString token = QStringLiteral("bench-token");
    demo.addSession(token, 42);
    QCoro::waitFor(JwtTokenHelper().saveNewJwtTokens(token, token));
    LocalStorageCore().save(LocalStorageCore::kUserId, 42);
    LocalStorageCore().save(LocalStorageCore::kAppUrl, demo.baseUrl().toStdString());
    // The bare side has no interceptor, so the token and user id go into the query by hand; they
    // must match the session registered with the demo service above.
    const QUrl url(demo.baseUrl() + QStringLiteral("faq?token=") + token + QStringLiteral("&user_id=42"));

    QNetworkAccessManager bare;
    QCoro::waitFor(throughCore(kWarmUp));
    QCoro::waitFor(throughBareManager(&bare, url, kWarmUp));

    std::vector<double> ratios;
    qint64 coreNs = 0;
    qint64 bareNs = 0;
    int coreOk = 0;
    int bareOk = 0;
    const int block = kRequests / kRounds;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        qint64 roundCore = 0;
        qint64 roundBare = 0;
        const bool coreFirst = round % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            // Even rounds run the core first, odd rounds the bare manager. In round 1 coreFirst is
            // false, so side 0 gives (true == false), the bare manager, and side 1 gives the core.
            const bool core = (side == 0) == coreFirst;
            t.start();
            if (core) {
                coreOk += QCoro::waitFor(throughCore(block));
                roundCore = t.nsecsElapsed();
            } else {
                bareOk += QCoro::waitFor(throughBareManager(&bare, url, block));
                roundBare = t.nsecsElapsed();
            }
        }
        coreNs += roundCore;
        bareNs += roundBare;
        ratios.push_back(double(roundCore) / double(roundBare));
    }
    demo.stop();
    // A failed request may end sooner or later than a good one, so a single failure on either side
    // drops the whole result.
    if (coreOk != kRequests || bareOk != kRequests) {
        std::fprintf(stderr, "bench/http: failed requests (core %d, bare %d of %d)\n", coreOk, bareOk, kRequests);
        return 1;
    }
    std::sort(ratios.begin(), ratios.end());
    // The mean of the two middle values, here indexes 9 and 10 of 20 sorted ratios. This holds
    // only while kRounds is even.
    const double ratio = (ratios[kRounds / 2 - 1] + ratios[kRounds / 2]) / 2;
    std::printf("ApiBaseCore: %d GETs in %.1f ms (%.1f us each)\n", kRequests, coreNs / 1e6, coreNs / 1e3 / kRequests);
    std::printf("QNetworkAccessManager: %d GETs in %.1f ms (%.1f us each)\n", kRequests, bareNs / 1e6,
                bareNs / 1e3 / kRequests);
    std::printf("ratio of the totals: %.3f\n", double(coreNs) / double(bareNs));
    kivorel::bench::printSpread("http_ratio", kivorel::bench::side("core over bare, per block", ratios, "x"));
    kivorel::bench::printFigure("http_ratio", ratio, 1.15);
    return 0;
}
