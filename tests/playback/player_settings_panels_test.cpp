/*
 * Tests the in-player settings panel, the advert overlay and the page that applies the panel's
 * record, with fake players and a clock moved by hand. The panel works on a copy of its arguments
 * and gives it back as a closing record; the page compares that record with what is playing and
 * restyles the captions or reopens the film. The overlay runs from start() to one ending, skipped
 * or completed, and reports a view if the advert played. No real time passes, so ticks and fades
 * are stepped exactly.
 */
#include "core/util/scheduler.h"
#include "data/models/kivorel_detail_model.h"
#include "fake_player.h"
#include "playback/play/play_page_state.h"
#include "playback/player/ads_overlay_state.h"
#include "playback/player/player_settings_panels.h"
#include "recording_player.h"
#include "test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

// Builds the map the page hands to the panel. Kind and qualities vary between tests; the rest is
// fixed, so a changed value in a closing record comes from the panel.
QVariantMap panelArguments(const QString &type, const QStringList &qualities)
{
    return {{QStringLiteral("sizeSubtitle"), QStringLiteral("45.0")},
            {QStringLiteral("qualities"), qualities},
            {QStringLiteral("subtitle"), QStringLiteral("persian")},
            {QStringLiteral("colorSubtitle"), QStringLiteral("#FFFF00")},
            {QStringLiteral("bgSubtitle"), QStringLiteral("rgba(0,0,0,0.5)")},
            {QStringLiteral("type"), type},
            {QStringLiteral("quality"), QStringLiteral("1")}};
}

// One entry naming Dubbed is enough to bring up the kind row.
const QStringList kWithDubbed{QStringLiteral("480 Subtitle"), QStringLiteral("720 Dubbed")};

} // namespace

TEST(InPlayerPanel, ClosingUntouchedGivesBackItsInputQualityIncluded)
{
    // Declared before the panel that refers to it, so it is destroyed after the panel.
    FakeScheduler clock;
    PlaySettingsPanelState panel(clock);
    QVariantMap in = panelArguments(QStringLiteral("dubled"), kWithDubbed);
    panel.setArguments(in);
    QVariantMap out = panel.closingRecord();
    // The qualities only feed the kind row and are not handed back, so they are removed before the
    // two maps are compared.
    in.remove(QStringLiteral("qualities"));
    EXPECT_EQ(out, in);
    // The text "45.0" is matched to the fourth size step, counted from 0.
    EXPECT_EQ(panel.sizeIndex(), 3);
}

TEST(InPlayerPanel, KindRowOnlyWithADubbedEntryAndBothDubbedSpellingsSelectDubbed)
{
    struct Case {
        const char *type;
        QStringList qualities;
        bool row;
        bool dubbed;
        bool subtitled;
    };
    // The first two rows differ in the quality list alone, which shows that the row depends on it
    // and not on the chosen kind.
    const Case cases[] = {
        {"subtitle", {QStringLiteral("480 Subtitle"), QStringLiteral("720 Subtitle")}, false, false, true},
        {"subtitle", kWithDubbed, true, false, true},
        {"dubled", kWithDubbed, true, true, false},
        // The account panel stores "dubbed": it shows as dubbed here too.
        {"dubbed", kWithDubbed, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        FakeScheduler clock;
        PlaySettingsPanelState panel(clock);
        panel.setArguments(panelArguments(QString::fromLatin1(c.type), c.qualities));
        EXPECT_EQ(panel.showKindRow(), c.row);
        EXPECT_EQ(panel.dubbedSelected(), c.dubbed);
        EXPECT_EQ(panel.subtitledSelected(), c.subtitled);
    }
}

// Choices build up in the panel's copy, and closingRecord() reads them together at the end.
TEST(InPlayerPanel, ChoicesOnlyChangeTheCopy)
{
    FakeScheduler clock;
    PlaySettingsPanelState panel(clock);
    panel.setArguments(panelArguments(QStringLiteral("subtitle"), kWithDubbed));
    panel.chooseKind(true);
    EXPECT_EQ(panel.type(), QStringLiteral("dubled"));
    // 1.4 rounds to step 1, which stands for 18.1.
    panel.chooseSizeStep(1.4); // rounded to the nearest step
    EXPECT_EQ(panel.sizeSubtitle(), QStringLiteral("18.1"));
    // Step 4 stands for 65.0, one above the 45.0 that the panel opened with.
    panel.chooseSizeStep(4);
    EXPECT_EQ(panel.sizeSubtitle(), QStringLiteral("65.0"));
    // Captions off is a value of its own and leaves size and colours in the copy, which is why
    // they return with "persian".
    panel.chooseCaptions(QStringLiteral("nosubtitle"));
    EXPECT_FALSE(panel.captionsOn()); // the size, background and colour rows hide
    panel.chooseCaptions(QStringLiteral("persian"));
    EXPECT_EQ(panel.sizeSubtitle(), QStringLiteral("65.0")); // earlier choices come back
    const QVariantMap out = panel.closingRecord();
    EXPECT_EQ(out.value(QStringLiteral("type")), QStringLiteral("dubled"));
    // The panel offers no choice of quality here, so the value it was given must come out again.
    EXPECT_EQ(out.value(QStringLiteral("quality")), QStringLiteral("1"));
}

TEST(InPlayerPanel, HoverLabelClearsOnlyAfterItsOwnFadeOut)
{
    FakeScheduler clock;
    PlaySettingsPanelState panel(clock);
    panel.colorHovered(QStringLiteral("زرد"));
    EXPECT_TRUE(panel.hoveredColorShown());
    panel.colorLeft();
    // Stops partway into the fade-out, so the next hover has something to interrupt.
    clock.advance(100ms);
    // Quickly onto the next swatch: the cut fade-out clears nothing.
    panel.colorHovered(QStringLiteral("سبز"));
    clock.advance(300ms);
    EXPECT_EQ(panel.hoveredColor(), QStringLiteral("سبز"));
    panel.colorLeft();
    // A full fade without interruption, after which the label may be emptied. Clearing it earlier
    // would blank the text while it is still fading.
    clock.advance(PlayerSettingsRows::kFade);
    EXPECT_TRUE(panel.hoveredColor().isEmpty());
}

// ---------------------------------------------------------------- advert overlay

namespace {

// An advert overlay ready to run. Members are built in the order written and destroyed in reverse:
// clock and player outlive the state that uses them, and the spies need the state to exist before
// they connect to it.
struct Overlay {
    FakeScheduler clock;
    test::FakePlayer player;
    AdsOverlayState state{clock};
    QStringList reports;
    QSignalSpy completed{&state, &AdsOverlayState::completed};
    QSignalSpy skipped{&state, &AdsOverlayState::skipped};

    explicit Overlay(bool skippable)
    {
        // Everything is set before start(), so the overlay begins with its player, video and
        // reporter in place.
        state.setPlayer(&player);
        state.setName(QStringLiteral("تبلیغ"));
        state.setVideo(QUrl(QStringLiteral("http://127.0.0.1/ad.mp4")));
        state.setSkippable(skippable);
        // Collects names in a list, so a repeated report shows up as a second entry.
        state.setReporter([this](const QString &name) { reports << name; });
        state.start();
    }
};

} // namespace

// A player may announce its duration before or after it begins to play, so readiness must not hang
// on which comes first.
TEST(AdsOverlay, ReadinessNeedsPlayingAndADurationInEitherOrder)
{
    for (const bool durationFirst : {true, false}) {
        SCOPED_TRACE(durationFirst);
        Overlay o(true);
        if (durationFirst)
            o.player.reportDuration(10000);
        else
            o.player.play();
        // One of the two conditions holds here, and that must not be enough.
        EXPECT_FALSE(o.state.videoReady());
        if (durationFirst)
            o.player.play();
        else
            o.player.reportDuration(10000);
        EXPECT_TRUE(o.state.videoReady());
        // The countdown stands at its full five seconds at the moment of readiness.
        EXPECT_EQ(o.state.secondsLeft(), 5);
    }
}

TEST(AdsOverlay, CountsDownFiveToZeroAndIgnoresAnEarlySkip)
{
    Overlay o(true);
    o.player.reportDuration(20000);
    o.player.play();
    // The value before the first tick is stored too, giving six values for five ticks.
    std::vector<int> seen{o.state.secondsLeft()};
    for (int i = 0; i < 5; ++i) {
        o.clock.advance(1s);
        seen.push_back(o.state.secondsLeft());
        // Tried after each tick, the one that shows 0 included; none of these calls may skip or
        // report.
        o.state.skip();
    }
    EXPECT_EQ(seen, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    // Showing 0 is not yet permission to skip: the fifth tick brings the 0 and the sixth unlocks
    // the button.
    EXPECT_FALSE(o.state.canSkip());
    EXPECT_EQ(o.skipped.count(), 0);
    o.clock.advance(1s); // the sixth tick
    EXPECT_TRUE(o.state.canSkip());
    // Called twice like a double click; the second call must add neither a signal nor a report.
    o.state.skip();
    o.state.skip();
    EXPECT_EQ(o.skipped.count(), 1);
    EXPECT_EQ(o.reports, QStringList{QStringLiteral("تبلیغ")});
}

TEST(AdsOverlay, SkipAndCompletionSendTheSameSingleReport)
{
    Overlay skippedAd(true);
    skippedAd.player.reportDuration(20000);
    skippedAd.player.play();
    // Six ticks, the least that unlocks skipping.
    skippedAd.clock.advance(6s);
    skippedAd.state.skip();

    Overlay finished(false);
    finished.player.reportDuration(3000);
    finished.player.play();
    finished.clock.advance(10s);
    EXPECT_FALSE(finished.state.canSkip()); // no countdown for a fixed advert
    // Sent twice, since a player may repeat its end signal; the overlay must finish once.
    emit finished.player.completed();
    emit finished.player.completed();
    EXPECT_EQ(finished.completed.count(), 1);
    // Both ways of ending give the same list, and its size of one rules out that both are empty.
    EXPECT_EQ(finished.reports, skippedAd.reports);
    EXPECT_EQ(finished.reports.size(), 1);
}

TEST(AdsOverlay, ProgressAndTime)
{
    Overlay o(false);
    // 61 minutes, picked to pass the hour: the text shows minutes within the hour, so the total
    // reads 01:00 and not 61:00.
    o.player.reportDuration(61 * 60 * 1000);
    o.player.reportPosition(30 * 60 * 1000 + 5000);
    // Progress is read after the clock has moved 50 ms, not straight after the player's report.
    o.clock.advance(50ms);
    // 30:05 is 1805 s out of 3660 s, about 0.493.
    EXPECT_NEAR(o.state.adProgress(), (30 * 60 + 5) / (61.0 * 60), 1e-6);
    EXPECT_EQ(o.state.timeText(), QStringLiteral("30:05 / 01:00"));
}

TEST(AdsOverlay, AnAdvertThatNeverPlaysOrFailsEndsWithoutAReport)
{
    Overlay silent(true);
    // The player never reports playing, so this limit is what ends the advert; without it the film
    // would wait behind the overlay for good.
    silent.clock.advance(AdsOverlayState::kGiveUp);
    EXPECT_EQ(silent.completed.count(), 1);
    EXPECT_TRUE(silent.reports.isEmpty());

    Overlay broken(true);
    // A failure ends the advert at once with no clock time passing, and counts as completed so
    // that the film can go on.
    emit broken.player.errorOccurred(QStringLiteral("no such file"));
    EXPECT_TRUE(broken.state.loadFailed());
    EXPECT_EQ(broken.completed.count(), 1);
    EXPECT_TRUE(broken.reports.isEmpty());
}

// ---------------------------------------------------------------- the page applying the panel

namespace {

// Reads a stored title and wraps its films as variants, the form in which setData() takes them.
QVariantList filmData()
{
    const QString text = kivorel::test::readFile(QStringLiteral(KIVOREL_TEST_DATA_DIR "/play/film.json"));
    const KivorelDetailModel title = KivorelDetailModel::fromJson(nlohmann::json::parse(text.toStdString()));
    QVariantList list;
    for (const auto &film : title.moviesOnlinePlay)
        list.append(QVariant::fromValue(film));
    return list;
}

} // namespace

// Closes the panel with growing changes to one record. Style and captions off must leave the list
// of opened files at one entry; a different kind must add a second.
TEST(PlayPageSettings, CaptionStyleAppliesAtOnceAndAnotherKindReopensAtTheSameSecond)
{
    FakeScheduler clock;
    test::RecordingPlayer player;
    PlayPageState state(clock);
    state.setPlayer(&player);
    state.setData(filmData());
    // Quality and kind are set before start(), because start() picks the file to open from them.
    state.setPreferences(QStringLiteral("1"), QStringLiteral("subtitle"));
    state.start();
    ASSERT_EQ(player.opened.size(), 1);
    // Milliseconds, position then duration. The half second is there to show that the restart
    // drops it.
    player.reportPosition(42500, 100000);

    state.openSettingsOverlay();
    // Starting from the page's own arguments keeps the untouched fields equal to what is playing,
    // so just the inserted ones count as changes.
    QVariantMap record = state.panelArguments();
    record.insert(QStringLiteral("sizeSubtitle"), QStringLiteral("65.0"));
    record.insert(QStringLiteral("colorSubtitle"), QStringLiteral("#FFFF00"));
    record.insert(QStringLiteral("bgSubtitle"), QStringLiteral("#000"));
    state.closeSettingsOverlay(record);
    EXPECT_FALSE(state.settingsPanelOpen());
    EXPECT_EQ(player.opened.size(), 1); // no reopening
    EXPECT_DOUBLE_EQ(state.captions()->fontSize(), 65.0);
    EXPECT_EQ(state.captions()->color(), QColor(255, 255, 0));
    EXPECT_EQ(state.captions()->background(), QColor(Qt::black));

    record.insert(QStringLiteral("subtitle"), QStringLiteral("nosubtitle"));
    state.closeSettingsOverlay(record); // closed already: ignored
    // A record is accepted while the panel is open, so it has to be opened again before the same
    // record can take effect.
    state.openSettingsOverlay();
    state.closeSettingsOverlay(record);
    EXPECT_FALSE(state.captions()->shown());
    EXPECT_EQ(player.opened.size(), 1);

    state.openSettingsOverlay();
    // The caption choice stays off in this record; the kind is the one new difference.
    record.insert(QStringLiteral("type"), QStringLiteral("dubled"));
    state.closeSettingsOverlay(record);
    ASSERT_EQ(player.opened.size(), 2);
    // The kind changed from subtitled to dubbed, so the page picks the dubbed file from the film's
    // list.
    EXPECT_EQ(player.opened.last().toString(), QStringLiteral("http://127.0.0.1/f/720d.mp4"));
    // 42500 ms becomes the whole second 42, handed on as text.
    EXPECT_EQ(state.startFrom(), QVariant(QStringLiteral("42")));
    EXPECT_EQ(state.playType(), QStringLiteral("dubled"));
}
