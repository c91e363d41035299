#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kivorel {

// What the media choice needs of one playable item: a film file (quality from
// "quality") or a season entry (quality from "seasonQuality", links from
// "playLink"). The play page maps its records onto this.
struct MediaVariant {
    std::optional<QString> quality;
    std::optional<QString> kind; // "subtitle" or "dubled"
    int linkCount = 0; // episode links; unused for films
};

// The first item of that quality and kind, else of that quality dubbed, else
// of that quality subtitled; no other quality is tried.
std::optional<qsizetype> findMediaItem(const QList<MediaVariant> &items, const QString &qualityLabel,
                                       const QString &kind);
// The same rule on season entries.
std::optional<qsizetype> findSeriesMediaItem(const QList<MediaVariant> &items, const QString &qualityLabel,
                                             const QString &kind);

// Quality code of the preferences to label: "0" 1080, "1" 720, anything else 480.
QString qualityLabelForCode(const std::optional<QString> &code);
// Label to code: "1080" "0", "720" "1", anything else (or none) "2".
QString qualityCodeForLabel(const std::optional<QString> &label);
// The preferences' kind as the items spell it ("dubbed" becomes "dubled"); "subtitle" when none.
QString wantedKind(const std::optional<QString> &type);

// "480 Subtitle", ... then "720 Dubbed", ...: subtitled labels first, no repeats.
// For a series only entries with more links than the episode index count.
QStringList availableQualities(const QList<MediaVariant> &items, bool series, int episodeIndex);

// The episode to play for "startIndex": clamped into the entry's links; none
// when the entry has no links at all.
std::optional<int> resolveStartIndex(int startIndex, int linkCount);

// "seasonIndex" as a whole number; 0 when absent or not a number.
int seasonIndexFromArgument(const std::optional<QString> &text);

// The overlay's season-and-episode line for a series (both counted from 0).
QString episodeLabel(int seasonIndex, int episodeIndex);
bool hasNextEpisode(bool series, int startIndex, int episodeCount);
bool hasPreviousEpisode(bool series, int startIndex);

// A quality entry of the panel turned into the preferences' kind and code.
struct QualityChoice {
    QString type; // "dubbed" or "subtitle"
    QString code;
};
QualityChoice qualityChoiceFromEntry(const QString &entry);

} // namespace kivorel
