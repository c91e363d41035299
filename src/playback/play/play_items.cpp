/*
 * Turns the play page's loosely typed route list into film or season entries and picks from them
 * what one opening plays. pickMedia() drives the rest: it reads the list, matches the wanted
 * quality and kind over a flat list of variants, then takes address and captions from the entry at
 * the same index. Entries that cannot be read come back as error text in the result, and whatever
 * was filled in before a failure stays there.
 */
#include "playback/play/play_items.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaType>

namespace kivorel {

namespace {

std::optional<QString> opt(const title::Text &text)
{
    if (!text)
        return std::nullopt;
    return QString::fromStdString(*text);
}

// Bridges Qt's map to the json::Json that the models' fromJson() is given, by way of compact JSON
// text. An exception from the parse is caught in playItemsFromVariant().
json::Json jsonOfMap(const QVariantMap &map)
{
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
    return json::Json::parse(bytes.constData(), bytes.constData() + bytes.size());
}

// Either key alone marks a season. A map with neither is read as a film, and so is an empty map.
bool looksLikeSeason(const QVariantMap &map)
{
    return map.contains(QStringLiteral("seasonQuality")) || map.contains(QStringLiteral("playLink"));
}

} // namespace

MediaVariant variantOf(const title::MoviesOnlinePlay &film)
{
    return MediaVariant{opt(film.quality), opt(film.type), 0};
}

MediaVariant variantOf(const title::SeriesOnlinePlay &season)
{
    return MediaVariant{opt(season.seasonQuality), opt(season.type), int(season.playLink.size())};
}

// Keeps the order of the source vector, so an index into this list also addresses films or
// seasons; pickMedia() relies on that.
QList<MediaVariant> PlayItems::variants() const
{
    QList<MediaVariant> out;
    if (series) {
        for (const auto &s : seasons)
            out.append(variantOf(s));
    } else {
        for (const auto &f : films)
            out.append(variantOf(f));
    }
    return out;
}

PlayItemsResult playItemsFromVariant(const QVariantList &data)
{
    PlayItemsResult result;
    const QMetaType filmType = QMetaType::fromType<title::MoviesOnlinePlay>();
    const QMetaType seasonType = QMetaType::fromType<title::SeriesOnlinePlay>();
    bool sawFilm = false;
    bool sawSeason = false;
    // One entry that throws while being read fails the whole list. Entries read before it stay in
    // items, so a caller has to look at error first.
    try {
        for (const QVariant &entry : data) {
            if (entry.metaType() == filmType) {
                sawFilm = true;
                result.items.films.push_back(entry.value<title::MoviesOnlinePlay>());
            } else if (entry.metaType() == seasonType) {
                sawSeason = true;
                result.items.seasons.push_back(entry.value<title::SeriesOnlinePlay>());
            } else if (entry.canConvert<QVariantMap>()) {
                const QVariantMap map = entry.toMap();
                if (looksLikeSeason(map)) {
                    sawSeason = true;
                    result.items.seasons.push_back(title::SeriesOnlinePlay::fromJson(jsonOfMap(map)));
                } else {
                    sawFilm = true;
                    result.items.films.push_back(title::MoviesOnlinePlay::fromJson(jsonOfMap(map)));
                }
            } else {
                result.error =
                    QStringLiteral("a media item of an unknown kind (%1)").arg(QString::fromLatin1(entry.typeName()));
                return result;
            }
        }
    } catch (const std::exception &e) {
        result.error = QStringLiteral("a media item could not be read: %1").arg(QString::fromUtf8(e.what()));
        return result;
    }
    if (sawFilm && sawSeason) {
        result.error = QStringLiteral("film files and season entries mixed in one list");
        return result;
    }
    // An empty list gets here with series false and no error; pickMedia() turns that into its own
    // error.
    result.items.series = sawSeason;
    return result;
}

QStringList episodeUrls(const title::SeriesOnlinePlay &season)
{
    QStringList urls;
    for (const auto &link : season.playLink) {
        if (link.url)
            urls.append(QString::fromStdString(*link.url));
    }
    return urls;
}

std::optional<QString> filmAddress(const title::MoviesOnlinePlay &film)
{
    if (!film.file.is_string())
        return std::nullopt;
    const auto &text = film.file.get_ref<const std::string &>();
    if (text.empty())
        return std::nullopt;
    return QString::fromStdString(text);
}

std::optional<QString> filmCaptions(const title::MoviesOnlinePlay &film)
{
    if (!film.faVtt.is_string())
        return std::nullopt;
    const auto &text = film.faVtt.get_ref<const std::string &>();
    if (text.empty())
        return std::nullopt;
    return QString::fromStdString(text);
}

std::optional<QString> episodeCaptions(const title::SeriesOnlinePlay &season, int episode)
{
    // The order of the tests matters: the sign is checked before the cast, which would turn -1
    // into a huge number, and the range before the entry is read.
    if (episode < 0 || std::size_t(episode) >= season.faVtt.size() || season.faVtt[std::size_t(episode)].empty())
        return std::nullopt;
    return QString::fromStdString(season.faVtt[std::size_t(episode)]);
}

std::optional<qint64> startFromSeconds(const QVariant &value, bool *malformed)
{
    if (malformed)
        *malformed = false;
    // Absent is not malformed: the flag stays false, so the caller can tell a missing start from a
    // bad one.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    qint64 seconds = -1;
    // Text " 90 " gives 90, while "1.5" does not parse and "-3" parses but is negative, so both
    // are malformed. A value of another type, such as a double, leaves ok false and is malformed
    // too.
    if (value.typeId() == QMetaType::QString)
        seconds = value.toString().trimmed().toLongLong(&ok);
    else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        seconds = value.toLongLong(&ok);
    if (!ok || seconds < 0) {
        if (malformed)
            *malformed = true;
        return std::nullopt;
    }
    return seconds;
}

MediaPick pickMedia(const QVariantList &data, bool series, int startIndex, const QString &qualityLabel,
                    const QString &kind)
{
    MediaPick pick;
    const PlayItemsResult read = playItemsFromVariant(data);
    if (!read.error.isEmpty()) {
        pick.error = read.error;
        return pick;
    }
    const PlayItems &items = read.items;
    if (items.size() == 0) {
        pick.error = QStringLiteral("no media items");
        return pick;
    }
    if (items.series != series) {
        pick.error = series ? QStringLiteral("an episode was asked for but the items are film files")
                            : QStringLiteral("a film was asked for but the items are season entries");
        return pick;
    }
    const QList<MediaVariant> variants = items.variants();
    // When the search finds nothing, the first entry is taken; the size check above makes index 0
    // valid.
    const qsizetype index = (series ? findSeriesMediaItem(variants, qualityLabel, kind)
                                    : findMediaItem(variants, qualityLabel, kind))
                                .value_or(0);
    pick.chosen = true;
    pick.qualityCode = qualityCodeForLabel(variants[index].quality);
    pick.kind = variants[index].kind;
    pick.qualities = availableQualities(variants, series, series ? startIndex : 0);
    if (series) {
        const title::SeriesOnlinePlay &entry = items.seasons[std::size_t(index)];
        pick.episode = resolveStartIndex(startIndex, int(entry.playLink.size()));
        if (!pick.episode) {
            pick.noLinks = true;
            return pick;
        }
        pick.episodeUrls = episodeUrls(entry);
        // Links without an address shorten the URL list: of 3 links with one lacking its address,
        // 2 URLs remain, and index 2 would read past the end.
        if (*pick.episode >= pick.episodeUrls.size()) {
            pick.error = QStringLiteral("episode %1 has no address").arg(*pick.episode);
            return pick;
        }
        pick.address = pick.episodeUrls[*pick.episode];
        pick.captions = episodeCaptions(entry, *pick.episode);
        pick.mediaList = pick.episodeUrls.join(QStringLiteral(", "));
        return pick;
    }
    const title::MoviesOnlinePlay &film = items.films[std::size_t(index)];
    const auto file = filmAddress(film);
    // Set even for a film without an address, as an empty text, so the opening still logs its
    // media list before it fails.
    pick.mediaList = file.value_or(QString());
    if (!file) {
        pick.error = QStringLiteral("the film's address is not text");
        return pick;
    }
    pick.address = *file;
    pick.captions = filmCaptions(film);
    return pick;
}

bool seekHasLanded(qint64 positionMs, qint64 targetMs, qint64 durationMs)
{
    // For a media of 60 s and a target of 90 s, the target becomes 58 s and a position from 56.5 s
    // on counts as landed. Without a known duration the target stays as it is.
    if (durationMs > 0)
        targetMs = std::min(targetMs, durationMs - 2000);
    return positionMs >= targetMs - 1500;
}

} // namespace kivorel
