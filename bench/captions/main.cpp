// Parsing a two-hour WebVTT file (about 2,400 cues, some with tags, CRLF line ends in
// part) against decoding the same bytes as UTF-8 and splitting them into lines.

#include "bench_support.h"
#include "playback/play/captions.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Collects the results of the timed calls, so the compiler cannot drop work whose result would
// otherwise go unused.
std::atomic<long long> g_sink{0};

// Cue n starts at n * 3000 ms and lasts 2500 ms, so cues never overlap. The last one, n = 2399,
// runs from 01:59:57.000 to 01:59:59.500.
QByteArray twoHours()
{
    QByteArray out = "WEBVTT\nKind: captions\nLanguage: fa\n\n";
    char stamp[64];
    const QByteArray persian = QStringLiteral("این یک زیرنویس فارسی است").toUtf8();
    for (int n = 0; n < 2400; ++n) {
        const int start = n * 3000;
        const int end = start + 2500;
        // A quarter of the file with CRLF line ends.
        const char *nl = n % 4 == 0 ? "\r\n" : "\n";
        out += QByteArray::number(n + 1) + nl;
        // For n = 1201 the start is 3603000 ms, which these divisions turn into 01:00:03.000.
        std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d --> %02d:%02d:%02d.%03d", start / 3600000,
                      start / 60000 % 60, start / 1000 % 60, start % 1000, end / 3600000, end / 60000 % 60,
                      end / 1000 % 60, end % 1000);
        out += stamp;
        // The variations follow different periods (4, 7, 5 and 3), so they meet in changing
        // combinations: cue 0 has all of them, cue 1 none.
        if (n % 7 == 0)
            out += " align:center line:90%";
        out += nl;
        if (n % 5 == 0)
            out += "<i>" + persian + "</i> <b>" + QByteArray::number(n) + "</b>" + nl;
        else
            out += persian + " " + QByteArray::number(n) + nl;
        if (n % 3 == 0)
            out += QByteArray("- ") + persian + nl;
        // The blank line ends the cue; without it the next cue's number would be read as more
        // text.
        out += nl;
    }
    return out;
}

// The same text decoded and split into lines: the least any parser does.
long long baseline(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    // A carriage return stays at the end of its line, and the text after the final newline counts
    // as one more, empty line.
    const QStringList lines = text.split(u'\n');
    return lines.size();
}

// main() calls this once, outside the timing, because the parser takes a QString.
QString decoded(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decoder(bytes);
}

long long parse(const QString &text) { return static_cast<long long>(kivorel::parseWebVTT(text).size()); }

// Averages each round over perRound calls and keeps the fastest round, in seconds per call. Rounds
// of 20, 22 and 30 ms with 10 calls each give 0.002.
template <class F>
double bestOf(int rounds, int perRound, F &&f)
{
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < perRound; ++i)
            g_sink += f();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / perRound);
    }
    return best;
}

} // namespace

int main()
{
    const QByteArray bytes = twoHours();
    const QString text = decoded(bytes);
    const long long cues = parse(text);
    std::printf("file: %lld bytes, %lld cues, %lld lines\n", static_cast<long long>(bytes.size()), cues,
                baseline(bytes));
    // The timings mean nothing if the parser skips or splits cues, so the count is checked before
    // any are taken.
    if (cues != 2400) {
        std::printf("the parser found %lld cues instead of 2400\n", cues);
        return 1;
    }
    // Interleaved rounds so both see the same machine state.
    std::vector<double> ratios;
    double parseBest = 1e300;
    double baseBest = 1e300;
    for (int round = 0; round < 9; ++round) {
        const double b = bestOf(3, 10, [&] { return baseline(bytes); });
        const double p = bestOf(3, 10, [&] { return parse(text); });
        baseBest = std::min(baseBest, b);
        parseBest = std::min(parseBest, p);
        // Each ratio pairs two neighbouring measurements, and the figure is the median of these
        // nine. The best times serve only the printed lines.
        ratios.push_back(p / b);
    }
    std::printf("decode and split: %.3f ms\n", baseBest * 1000);
    std::printf("parseWebVTT: %.3f ms\n", parseBest * 1000);
    kivorel::bench::printSpread("captions_parse_ratio",
                                kivorel::bench::side("parse over baseline, per round", ratios, "x"));
    kivorel::bench::printFigure("captions_parse_ratio", kivorel::bench::median(ratios), 3.0);
    return 0;
}
