// The caption unit: the WebVTT parser, the position tracker, the caption look and
// the plain client that fetches caption files.
#include "playback/play/caption_loader.h"
#include "playback/play/caption_tracker.h"
#include "playback/play/captions.h"

#include "await_task.h"
#include "core/net/api_base_core.h"
#include "fake_network.h"
#include "hostile_server.h"
#include "peak_memory.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;
using kivorel::test::awaitTask;
using kivorel::test::FakeNetwork;
using kivorel::test::HostileServer;
using std::chrono::microseconds;

namespace {

// Whole milliseconds and seconds convert to microseconds implicitly because nothing is lost. The
// text is read as UTF-8, as the tables hold Persian captions.
CaptionList cue(microseconds start, microseconds end, const char *text)
{
    return {start, end, QString::fromUtf8(text)};
}

// ---------------------------------------------------------------- parser

TEST(WebVttParser, Table)
{
    // An empty cues list means that the whole text is refused or holds nothing to show. One bad
    // stamp also discards the good cues before it, while a timing line without text costs only its
    // own cue.
    struct Case {
        const char *name;
        const char *text;
        std::vector<CaptionList> cues;
    };
    // Fractions are read by place value and cut to milliseconds: .5 is 500 ms, .05 is 50 ms and
    // .1234 is 123 ms. The upper limit is the signed 64-bit count of microseconds,
    // 9223372036854775807. 2562047788 hours and 54.775 s make 9223372036854775000, which fits; one
    // millisecond more makes 9223372036854776000, which does not, so the stamp has to be refused
    // before the sum overflows.
    const std::vector<Case> cases = {
        {"minutes and a fraction of one digit", "WEBVTT\n\n00:01.5 --> 00:03.000\nیک\n", {cue(1500ms, 3000ms, "یک")}},
        {"fractions .05 and .1234", "WEBVTT\n\n00:00.05 --> 00:00.1234\na\n", {cue(50ms, 123ms, "a")}},
        {"an hour", "WEBVTT\n\n01:00:00.000 --> 01:00:02.000\nدو\n", {cue(3600s, 3602s, "دو")}},
        {"no fraction", "WEBVTT\n\n00:02 --> 00:04\nb\n", {cue(2s, 4s, "b")}},
        {"cue settings after the end",
         "WEBVTT\n\n00:01.500 --> 00:03.000 align:start position:10%\nc\n",
         {cue(1500ms, 3000ms, "c")}},
        {"identifier and NOTE",
         "WEBVTT\nKind: captions\n\nNOTE a note\nmore note\n\n7\n00:01.000 --> 00:02.000\nd\n\n"
         "NOTE after the cue\nstill the note\n\n8\n00:03.000 --> 00:04.000\ne\n",
         {cue(1s, 2s, "d"), cue(3s, 4s, "e")}},
        {"two lines", "WEBVTT\n\n00:01.000 --> 00:02.000\nسطر یک\nسطر دو\n", {cue(1s, 2s, "سطر یک\nسطر دو")}},
        {"bold and class tags",
         "WEBVTT\n\n00:01.000 --> 00:02.000\n<b>پررنگ</b> و <c.yellow>رنگی</c>\n",
         {cue(1s, 2s, "پررنگ و رنگی")}},
        {"a lone < stays", "WEBVTT\n\n00:01.000 --> 00:02.000\n1 < 2\n", {cue(1s, 2s, "1 < 2")}},
        {"CRLF",
         "WEBVTT\r\n\r\n00:01.000 --> 00:02.000\r\nf\r\ng\r\n\r\n00:03.000 --> 00:04.000\r\nh\r\n",
         {cue(1s, 2s, "f\ng"), cue(3s, 4s, "h")}},
        {"no final newline", "WEBVTT\n\n00:01.000 --> 00:02.000\ni", {cue(1s, 2s, "i")}},
        {"a timing line without text",
         "WEBVTT\n\n00:01.000 --> 00:02.000\n\n00:03.000 --> 00:04.000\nj\n",
         {cue(3s, 4s, "j")}},
        {"one malformed stamp gives no cues",
         "WEBVTT\n\n00:01.000 --> 00:02.000\nk\n\n00:0x.000 --> 00:04.000\nl\n",
         {}},
        {"a stamp without a colon", "WEBVTT\n\n1.000 --> 00:02.000\nm\n", {}},
        {"hours of twelve digits", "WEBVTT\n\n999999999999:00:00.000 --> 999999999999:00:01.000\nn\n", {}},
        {"minutes of twelve digits", "WEBVTT\n\n00:01.000 --> 999999999999:00.000\no\n", {}},
        {"the last millisecond that fits",
         "WEBVTT\n\n00:00.000 --> 2562047788:00:54.775\np\n",
         {cue(0s, microseconds(9223372036854775000), "p")}},
        {"one millisecond past it", "WEBVTT\n\n00:00.000 --> 2562047788:00:54.776\nq\n", {}},
        {"an HTML page", "<!DOCTYPE html><html><body><h1>Not Found</h1></body></html>", {}},
        {"empty", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto cues = parseWebVTT(QString::fromUtf8(c.text));
        // This has to stop the test on a mismatch: the loop below indexes both lists with one
        // counter and would read past the end of the shorter one.
        ASSERT_EQ(cues.size(), c.cues.size());
        for (std::size_t i = 0; i < cues.size(); ++i) {
            // Comparing the counts makes a failure print plain microseconds.
            EXPECT_EQ(cues[i].start.count(), c.cues[i].start.count()) << i;
            EXPECT_EQ(cues[i].end.count(), c.cues[i].end.count()) << i;
            EXPECT_EQ(cues[i].text, c.cues[i].text) << i;
        }
    }
}

TEST(WebVttParser, CaptionViewDropsEveryWebVttAndKeepsLineBreaks)
{
    // Just the word itself is removed, with or without a space after it. The space that followed
    // the first one therefore stays at the start of the line.
    EXPECT_EQ(captionDisplayText(QStringLiteral("WEBVTT یک\nWEBVTTدو")), QStringLiteral(" یک\nدو"));
    EXPECT_EQ(captionDisplayText(QString()), QString());
}

// ---------------------------------------------------------------- tracker

std::vector<CaptionList> twoCues()
{
    // The second starts 100 ms after the first ends.
    return {cue(1000ms, 2000ms, "one"), cue(2100ms, 3000ms, "two"), cue(5000ms, 6000ms, "three")};
}

TEST(CaptionTracker, HoldsACue250MsAfterItsEndThenShowsTheNext)
{
    CaptionTracker t;
    t.setCues(twoCues());
    struct Step {
        qint64 at;
        const char *text;
    };
    // The first cue ends at 2000 and is held until 2250, so at 2100 it still covers the second
    // cue, which has already begun. The second ends at 3000 and is held until 3250: 3100 shows it
    // and 3300 is empty.
    const Step steps[] = {{500, ""},       {1000, "one"}, {1999, "one"}, {2100, "one"}, // held past the end
                          {2249, "one"},   {2250, "two"}, {3100, "two"}, {3300, ""}, // empty between cues
                          {5000, "three"}, {7000, ""}};
    // All the steps go through one tracker in rising order, as in playback, so a caption that is
    // held too long shows up in the next step.
    for (const auto &s : steps) {
        t.updateCaptionForPosition(s.at);
        EXPECT_EQ(t.text(), QString::fromLatin1(s.text)) << s.at;
    }
}

TEST(CaptionTracker, PositionsCountEvery250MsInEitherDirection)
{
    CaptionTracker t;
    t.setCues(twoCues());
    // The mark that positions are measured from starts at 0, so 100 is too near to count. 1100
    // counts and becomes the mark, and 1300 is then just 200 away.
    EXPECT_FALSE(t.onPosition(100)) << "within 250 ms of the start mark";
    EXPECT_TRUE(t.onPosition(1100));
    EXPECT_EQ(t.text(), "one");
    EXPECT_FALSE(t.onPosition(1300)) << "only 200 ms on";
    t.onPosition(5200);
    EXPECT_EQ(t.text(), "three");
    // A backward seek: followed at once, not held until playback passes 5.2 s again.
    EXPECT_TRUE(t.onPosition(1500));
    EXPECT_EQ(t.text(), "one");
    EXPECT_EQ(t.lastUpdateMs(), 1500);
    // Clearing drops the cues along with the text, so a later position cannot bring back a caption
    // of the old file.
    t.clear();
    EXPECT_EQ(t.text(), QString());
    EXPECT_TRUE(t.cues().empty());
}

// ---------------------------------------------------------------- look

TEST(CaptionStyle, Table)
{
    using O = std::optional<QString>;
    // The three inputs are optional because a setting may be absent, which is a case of its own:
    // no colour gives yellow, no size gives 28.96 and no background gives no box.
    struct Case {
        const char *name;
        O size, color, background;
        double fontSize;
        QColor text;
        QColor box;
    };
    // The half-transparent box is drawn in this near-black, not in the pure black that the
    // setting's text names.
    QColor halfDark(0x01, 0x01, 0x02);
    halfDark.setAlphaF(0.5f);
    // The background is matched against known values, not parsed as a colour. That is why
    // "#123456", though a valid colour, ends up transparent like "none".
    const Case cases[] = {
        {"the service's defaults", "28.96", "#fff", "none", 28.96, Qt::white, Qt::transparent},
        {"no colour is yellow", "20", {}, "#000", 20, QColor(0xFF, 0xFF, 0x00), Qt::black},
        {"half-dark box", "40.5", "#00FF00", "rgba(0,0,0,0.5)", 40.5, QColor(0, 0xFF, 0), halfDark},
        {"another background: no box", "18", "#fff", "#123456", 18, Qt::white, Qt::transparent},
        {"a size that is not a number", "big", "#fff", {}, 28.96, Qt::white, Qt::transparent},
        {"no size", {}, "#fff", "none", 28.96, Qt::white, Qt::transparent},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CaptionStyle s = captionStyleOf(c.size, c.color, c.background);
        EXPECT_DOUBLE_EQ(s.fontSize, c.fontSize);
        // rgba() compares the colours at eight bits a channel, so small differences in QColor's
        // finer internal values, as from the alpha of 0.5, do not matter.
        EXPECT_EQ(s.color.rgba(), c.text.rgba());
        EXPECT_EQ(s.background.rgba(), c.box.rgba());
    }
}

// ---------------------------------------------------------------- loading

TEST(CaptionLoading, ThePlainClientFetchesAndParsesOnlyUtf8OverHttp)
{
    FakeNetwork net;
    const QByteArray vtt = QByteArray("WEBVTT\n\n00:01.000 --> 00:02.000\n") + QStringLiteral("سلام").toUtf8() + "\n";
    net.answer(QStringLiteral("fa.vtt"), {.status = 200, .body = vtt});
    // The header and timing are sound here and only the caption bytes are not valid UTF-8: 0xD3
    // opens a two-byte sequence that 0xE1 cannot continue. The result of no cues therefore comes
    // from the decoding.
    net.answer(QStringLiteral("cp1256.vtt"),
               {.status = 200, .body = QByteArray("WEBVTT\n\n00:01.000 --> 00:02.000\n\xd3\xe1\xc7\xe3\n")});
    // This gives no cues because its body is not WebVTT. The next answer has the same 404 status
    // with a proper body, and gives one.
    net.answer(QStringLiteral("missing.vtt"), {.status = 404, .body = "<html><body>Not Found</body></html>"});
    net.answer(QStringLiteral("late.vtt"), {.status = 404, .body = vtt}); // no status check: the body counts
    struct Case {
        const char *address;
        std::size_t cues;
    };
    const QString base = FakeNetwork::baseUrl();
    const Case cases[] = {{"fa.vtt", 1}, {"cp1256.vtt", 0}, {"missing.vtt", 0}, {"late.vtt", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        const auto cues = awaitTask(loadCaptionFile(QUrl(base + QLatin1String(c.address)), &net)).get();
        EXPECT_EQ(cues.size(), c.cues);
    }
    const auto requests = net.requestsOf("fa.vtt");
    // Exactly one request is expected, and the lines below read its first element, so the test
    // must end here if there is none.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0]["params"].empty()) << "no token or user id";
    EXPECT_FALSE(requests[0]["headers"].contains("Cookie"));

    // The requests made so far are dropped, so that the final check speaks for the three addresses
    // below alone.
    net.reset();
    // Two have a scheme other than HTTP and the last has none. They must be turned down before a
    // request is made, with an empty list as the result.
    for (const char *address : {"file:///etc/passwd", "ftp://kivorel.fake/fa.vtt", "not an address"}) {
        EXPECT_TRUE(awaitTask(loadCaptionFile(QUrl(QString::fromLatin1(address)), &net)).get().empty()) << address;
    }
    EXPECT_TRUE(net.requests().empty());
}

// A caption address that answers without end, declares a length past the cap or says
// nothing gives no cues within a bounded time, and the rest of the page goes on.
TEST(CaptionLoading, HostileAddressesGiveNoCuesInBoundedTime)
{
    ApiOptions &o = ApiBaseCore::opts();
    const ApiOptions saved = o;
    // The options are shared by the whole process. The guard puts them back even when an ASSERT
    // leaves the test early; otherwise later tests would run with the short timeouts.
    const auto restore = qScopeGuard([&] { o = saved; });
    // These 2 s are what ends the silent cases, well inside their limit of 5 s. The two oversized
    // cases are allowed 1.5 s, less than the timeout, so they pass only when the size stops the
    // load.
    o.connectTimeout = o.receiveTimeout = 2000ms;
    // One cue, then comments up to just under the cap.
    QByteArray underCap = "WEBVTT\n\n00:01.000 --> 00:02.000\nr\n\nNOTE ";
    // The filler leaves room for the newline, so the body comes to exactly kMaxCaptionBytes. It
    // belongs to a NOTE block and adds no cue, which leaves the one at the top to be found.
    underCap += QByteArray(kMaxCaptionBytes - underCap.size() - 1, 'x') + '\n';
    struct Case {
        const char *name;
        std::function<void(HostileServer &, QTcpSocket *)> script;
        std::size_t cues;
        std::chrono::milliseconds within;
    };
    const Case cases[] = {
        {"endless body", [](HostileServer &s, QTcpSocket *socket) { s.stream(socket, {}, 32 * kMaxCaptionBytes); }, 0,
         1500ms},
        {"length past the cap declared, then silence",
         [](HostileServer &s, QTcpSocket *socket) { s.stream(socket, "Content-Length: 600000000\r\n", -1); }, 0,
         1500ms},
        {"silent server", [](HostileServer &, QTcpSocket *) {}, 0, 5000ms},
        {"headers, then silence", [](HostileServer &s, QTcpSocket *socket) { s.stream(socket, {}, -1); }, 0, 5000ms},
        {"a file just under the cap",
         [&](HostileServer &s, QTcpSocket *socket) { s.answer(socket, 200, underCap, {}, "text/vtt"); }, 1, 5000ms},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a server of its own, so a connection left hanging by one script cannot
        // disturb the next. The script is called through a reference to the row, which outlives
        // the server.
        HostileServer server([&](HostileServer &s, QTcpSocket *socket, const QByteArray &) { c.script(s, socket); });
        ASSERT_TRUE(server.listening());
        QElapsedTimer clock;
        clock.start();
        // No network object is passed here, so the load goes over a real loopback connection. The
        // 30 s bound keeps a load that never ends from hanging the test run.
        const auto outcome = awaitTask(loadCaptionFile(QUrl(server.baseUrl() + QStringLiteral("fa.vtt"))), 30s);
        ASSERT_TRUE(outcome.done);
        EXPECT_EQ(outcome.get().size(), c.cues);
        // The clock started once the server was listening, so this measures the load alone. The
        // factor widens the limit for slow sanitizer builds.
        EXPECT_LT(clock.elapsed(), c.within.count() * kivorel::test::kSanitizerSlowdown);
    }
}

} // namespace
