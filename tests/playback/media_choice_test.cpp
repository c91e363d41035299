/*
 * Checks the functions that turn stored preferences, page arguments and a list of variants into
 * the media to play. They are called on values built in place, without a player or storage. The
 * texts have to agree between functions: an entry offered by availableQualities is later split by
 * qualityChoiceFromEntry, and wantedKind gives the kind by which items are looked up.
 */
#include "playback/player/media_choice.h"

#include <gtest/gtest.h>

using kivorel::MediaVariant;

namespace {

// A null quality or kind leaves that field as MediaVariant initialises it, which is how an entry
// without a quality is made.
MediaVariant item(const char *quality, const char *kind, int links = 0)
{
    MediaVariant v;
    if (quality)
        v.quality = QString::fromLatin1(quality);
    if (kind)
        v.kind = QString::fromLatin1(kind);
    v.linkCount = links;
    return v;
}

// Both lookups must give the same index for each case. For "720" with kind "other" no item fits,
// so the dubbed one at index 2 is taken, although the subtitled one at index 1 comes earlier in
// the list.
TEST(MediaChoice, WantedKindThenDubbedThenSubtitledOfTheSameQualityOnly)
{
    const QList<MediaVariant> items{item("480", "subtitle"), item("720", "subtitle"), item("720", "dubled"),
                                    item("1080", "subtitle")};
    struct Case {
        const char *label;
        const char *kind;
        std::optional<qsizetype> index;
    };
    const Case cases[] = {
        {"720", "subtitle", 1},
        {"720", "dubled", 2},
        {"720", "other", 2}, // falls back to that quality's dubbed item
        {"1080", "dubled", 3}, // then its subtitled one
        {"360", "subtitle", std::nullopt}, // no other quality is tried
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.kind);
        EXPECT_EQ(kivorel::findMediaItem(items, QString::fromLatin1(c.label), QString::fromLatin1(c.kind)), c.index);
        EXPECT_EQ(kivorel::findSeriesMediaItem(items, QString::fromLatin1(c.label), QString::fromLatin1(c.kind)),
                  c.index);
    }
}

TEST(MediaChoice, PreferenceCodesAndKinds)
{
    EXPECT_EQ(kivorel::qualityLabelForCode(QStringLiteral("0")), QStringLiteral("1080"));
    EXPECT_EQ(kivorel::qualityLabelForCode(QStringLiteral("1")), QStringLiteral("720"));
    // An unknown code and a missing one both fall back to 480.
    EXPECT_EQ(kivorel::qualityLabelForCode(QStringLiteral("7")), QStringLiteral("480"));
    EXPECT_EQ(kivorel::qualityLabelForCode(std::nullopt), QStringLiteral("480"));
    EXPECT_EQ(kivorel::qualityCodeForLabel(QStringLiteral("1080")), QStringLiteral("0"));
    EXPECT_EQ(kivorel::qualityCodeForLabel(QStringLiteral("720")), QStringLiteral("1"));
    EXPECT_EQ(kivorel::qualityCodeForLabel(std::nullopt), QStringLiteral("2"));
    // The preference is spelled "dubbed" but the items carry "dubled". The odd spelling is data to
    // be matched, so correcting it on one side would break the lookup.
    EXPECT_EQ(kivorel::wantedKind(QStringLiteral("dubbed")), QStringLiteral("dubled"));
    EXPECT_EQ(kivorel::wantedKind(std::nullopt), QStringLiteral("subtitle"));

    const auto dubbed = kivorel::qualityChoiceFromEntry(QStringLiteral("720 Dubbed"));
    EXPECT_EQ(dubbed.type, QStringLiteral("dubbed"));
    EXPECT_EQ(dubbed.code, QStringLiteral("1"));
    const auto subtitled = kivorel::qualityChoiceFromEntry(QStringLiteral("1080 Subtitle"));
    EXPECT_EQ(subtitled.type, QStringLiteral("subtitle"));
    EXPECT_EQ(subtitled.code, QStringLiteral("0"));
}

// Subtitled entries keep the order of their first appearance, then the dubbed ones follow. The
// second "480 subtitle", the entry without a quality and the one of kind "other" are left out.
TEST(MediaChoice, AvailableQualitiesSubtitledFirstWithoutRepeats)
{
    const QList<MediaVariant> items{item("720", "dubled", 5),     item("480", "subtitle", 5),
                                    item("720", "subtitle", 5),   item("480", "subtitle", 5),
                                    item(nullptr, "subtitle", 5), item("1080", "other", 5),
                                    item("1080", "subtitle", 2)};
    // With false the link counts play no part, so the 1080 entry with two links is listed; with
    // true and index 3 it drops out.
    EXPECT_EQ(kivorel::availableQualities(items, false, 0),
              (QStringList{"480 Subtitle", "720 Subtitle", "1080 Subtitle", "720 Dubbed"}));
    // Episode 3 exists only in entries with more than three links.
    EXPECT_EQ(kivorel::availableQualities(items, true, 3), (QStringList{"480 Subtitle", "720 Subtitle", "720 Dubbed"}));
}

// With five links the valid indexes are 0 to 4, so 9 becomes 4 and -3 becomes 0. With no links
// there is no valid index, hence no value instead of 0.
TEST(MediaChoice, StartIndexIsClampedAndNoLinksMeansNothingToPlay)
{
    EXPECT_EQ(kivorel::resolveStartIndex(2, 5), 2);
    EXPECT_EQ(kivorel::resolveStartIndex(9, 5), 4);
    EXPECT_EQ(kivorel::resolveStartIndex(-3, 5), 0);
    EXPECT_EQ(kivorel::resolveStartIndex(0, 0), std::nullopt);
}

TEST(MediaChoice, SeasonEpisodeLineAndNeighbours)
{
    EXPECT_EQ(kivorel::seasonIndexFromArgument(std::nullopt), 0);
    EXPECT_EQ(kivorel::seasonIndexFromArgument(QStringLiteral("1")), 1);
    EXPECT_EQ(kivorel::seasonIndexFromArgument(QStringLiteral("x")), 0);
    // Indexes count from zero and the label from one: 0 and 2 read as season 1, episode 3.
    EXPECT_EQ(kivorel::episodeLabel(0, 2), QStringLiteral("فصل 1 قسمت 3"));
    // Of five episodes, index 3 still has one after it and index 4 is the last.
    EXPECT_TRUE(kivorel::hasNextEpisode(true, 3, 5));
    EXPECT_FALSE(kivorel::hasNextEpisode(true, 4, 5));
    EXPECT_FALSE(kivorel::hasNextEpisode(false, 0, 5));
    EXPECT_FALSE(kivorel::hasPreviousEpisode(true, 0));
    EXPECT_TRUE(kivorel::hasPreviousEpisode(true, 1));
}

} // namespace
