/*
 * Stateless rules that choose which item, quality and episode to play, and translate between
 * quality codes, labels and kind spellings. A stored kind goes through wantedKind() and a stored
 * code through qualityLabelForCode() to get the spellings the find functions compare. In the other
 * direction, availableQualities() builds entries that qualityChoiceFromEntry() splits back into a
 * kind and a code.
 */
#include "playback/player/media_choice.h"

#include <algorithm>

namespace kivorel {

namespace {

// Each wanted kind gets a full pass over the list, so kind outranks list position: asking for
// "subtitle" at 720 takes a later subtitled 720 before an earlier dubbed one. Items without a
// quality never match, because an empty optional is unequal to any label.
std::optional<qsizetype> findByQuality(const QList<MediaVariant> &items, const QString &label, const QString &kind)
{
    for (const QString &wanted : {kind, QStringLiteral("dubled"), QStringLiteral("subtitle")}) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].quality == label && items[i].kind == wanted)
                return i;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<qsizetype> findMediaItem(const QList<MediaVariant> &items, const QString &qualityLabel,
                                       const QString &kind)
{
    return findByQuality(items, qualityLabel, kind);
}

std::optional<qsizetype> findSeriesMediaItem(const QList<MediaVariant> &items, const QString &qualityLabel,
                                             const QString &kind)
{
    return findByQuality(items, qualityLabel, kind);
}

QString qualityLabelForCode(const std::optional<QString> &code)
{
    if (code == QLatin1String("0"))
        return QStringLiteral("1080");
    if (code == QLatin1String("1"))
        return QStringLiteral("720");
    return QStringLiteral("480");
}

QString qualityCodeForLabel(const std::optional<QString> &label)
{
    if (label == QLatin1String("1080"))
        return QStringLiteral("0");
    if (label == QLatin1String("720"))
        return QStringLiteral("1");
    return QStringLiteral("2");
}

QString wantedKind(const std::optional<QString> &type)
{
    QString kind = type.value_or(QStringLiteral("subtitle"));
    return kind.replace(QLatin1String("dubbed"), QLatin1String("dubled"));
}

QStringList availableQualities(const QList<MediaVariant> &items, bool series, int episodeIndex)
{
    QStringList subtitled;
    QStringList dubbed;
    for (const MediaVariant &item : items) {
        if (!item.quality)
            continue;
        // Episode index 4 needs at least five links, so an entry with four is left out.
        if (series && item.linkCount <= episodeIndex)
            continue;
        if (item.kind == QLatin1String("subtitle")) {
            const QString label = *item.quality + QStringLiteral(" Subtitle");
            if (!subtitled.contains(label))
                subtitled.append(label);
        } else if (item.kind == QLatin1String("dubled")) {
            const QString label = *item.quality + QStringLiteral(" Dubbed");
            if (!dubbed.contains(label))
                dubbed.append(label);
        }
    }
    return subtitled + dubbed;
}

// The zero check must come first, since std::clamp needs a lower bound no greater than the upper.
// With 10 links, a start index of 12 gives 9 and -3 gives 0.
std::optional<int> resolveStartIndex(int startIndex, int linkCount)
{
    if (linkCount <= 0)
        return std::nullopt;
    return std::clamp(startIndex, 0, linkCount - 1);
}

// Surrounding spaces are accepted, and a negative number is returned unchanged.
int seasonIndexFromArgument(const std::optional<QString> &text)
{
    if (!text)
        return 0;
    bool ok = false;
    const int value = text->trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString episodeLabel(int seasonIndex, int episodeIndex)
{
    return QStringLiteral("فصل %1 قسمت %2").arg(seasonIndex + 1).arg(episodeIndex + 1);
}

bool hasNextEpisode(bool series, int startIndex, int episodeCount) { return series && startIndex < episodeCount - 1; }

bool hasPreviousEpisode(bool series, int startIndex) { return series && startIndex > 0; }

// "720 Dubbed" becomes {"dubbed", "1"}. The type uses the preferences' spelling, so it needs
// wantedKind() before being compared with items.
QualityChoice qualityChoiceFromEntry(const QString &entry)
{
    if (entry.contains(QLatin1String("Dubbed"))) {
        QString label = entry;
        label.remove(QStringLiteral(" Dubbed"));
        return {QStringLiteral("dubbed"), qualityCodeForLabel(label)};
    }
    QString label = entry;
    label.remove(QStringLiteral(" Subtitle"));
    return {QStringLiteral("subtitle"), qualityCodeForLabel(label)};
}

} // namespace kivorel
