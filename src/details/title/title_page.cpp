/*
 * Works out what the title page shows from a title record: heading, badges, menu, ratings,
 * buttons, cards, facts, and the places where playback starts. The functions are independent of
 * each other and keep no state; each reads its arguments and returns plain values. Absent texts
 * mostly become empty strings or dropped rows. Season and episode numbers are zero-based indexes
 * into the lists, and the length of a season is taken from its first version.
 */
#include "details/title/title_page.h"

#include <QVariantMap>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace kivorel::details {

namespace {

QString qs(const title::Text &t) { return t ? QString::fromStdString(*t) : QString(); }
bool hasValue(const title::Text &t) { return t && !t->empty(); }

QString voteCaption(const QString &count) { return QStringLiteral(" ( ") + count + QStringLiteral(" رای ) "); }

// Keeps the order of items and stops at limit or at the end, whichever comes first. With filmsOnly
// the item's own type is ignored; otherwise only the exact type "Movies" makes a film card.
QVariantList cards(const std::vector<title::Item> &items, std::size_t limit, bool filmsOnly)
{
    QVariantList out;
    const std::size_t n = std::min(items.size(), limit);
    for (std::size_t i = 0; i < n; ++i) {
        const bool film = filmsOnly || items[i].type == "Movies";
        out.push_back(
            QVariantMap{{QStringLiteral("film"), film}, {QStringLiteral("item"), QVariant::fromValue(items[i])}});
    }
    return out;
}

// A whole number from the history's text; "0" when absent.
long long wholeOf(const std::optional<std::string> &text, const char *what)
{
    if (!text)
        return 0;
    long long v = 0;
    const char *b = text->data();
    const char *e = b + text->size();
    const auto [end, ec] = std::from_chars(b, e, v);
    // The text must be used up whole: "12" gives 12, while "12a", " 12", "+12", an empty text or
    // an overflowing number throws. The message names the field through what.
    if (ec != std::errc() || end != e || b == e)
        throw std::runtime_error(std::string("the watch history's ") + what + " is not a whole number");
    return v;
}

// The inner max keeps the upper bound from falling below 0, which std::clamp requires. With last
// 4, 9 becomes 4 and -1 becomes 0.
int clampTo(long long v, long long last) { return int(std::clamp<long long>(v, 0, std::max<long long>(last, 0))); }

} // namespace

QString headingOf(const KivorelDetailModel &record)
{
    const QString name = qs(record.title);
    if (record.release.empty())
        return name;
    return name + QLatin1Char(' ') + qs(record.release.front().name);
}

std::optional<QString> commentBadge(const title::Text &count)
{
    if (!hasValue(count))
        return std::nullopt;
    bool ok = false;
    const qlonglong n = QString::fromStdString(*count).toLongLong(&ok);
    // A text that does not parse, or overflows, counts as 0, so "99" shows "99", "100" shows "99+"
    // and "abc" shows "0".
    const qlonglong shown = ok ? n : 0;
    return shown >= 100 ? QStringLiteral("99+") : QString::number(shown);
}

std::vector<MenuRow> menuRows(const KivorelDetailModel &record)
{
    std::vector<MenuRow> rows = {
        {QStringLiteral("پیشنهادی"), QStringLiteral("related-lists.svg"), 0, 0, std::nullopt},
        {QStringLiteral("باکس دانلود"), QStringLiteral("download-box.svg"), 1, 1, std::nullopt},
        {QStringLiteral("اطلاعات بیشتر"), QStringLiteral("more-square.svg"), 2, 2, std::nullopt},
    };
    // The numbers are fixed, not counted from the rows present: without a collection and lists the
    // positions run 0, 1, 2, 5, 6.
    if (!record.collection.title.empty())
        rows.push_back({QStringLiteral("کالکشن"), QStringLiteral("collection.svg"), 3, 3, std::nullopt});
    if (!record.lists.empty())
        rows.push_back({QStringLiteral("لیست های کاربران"), QStringLiteral("related-lists.svg"), 4, 4, std::nullopt});
    rows.push_back({QStringLiteral("نظرات"), QStringLiteral("comments.svg"), 5, 5, commentBadge(record.commentCount)});
    rows.push_back({QStringLiteral("سوالات متداول"), QStringLiteral("faq-square.svg"), 6, 6, std::nullopt});
    return rows;
}

Rating imdbRating(const KivorelDetailModel &record)
{
    return {qs(record.rate), QStringLiteral("/10"), voteCaption(qs(record.vote))};
}

Rating serviceRating(const KivorelDetailModel &record)
{
    // An absent count leaves the caption's number blank instead of showing 0.
    const QString count = record.likeDisCount ? QString::number(*record.likeDisCount) : QString();
    return {qs(record.percentLike) + QLatin1Char('%'), QString(), voteCaption(count)};
}

ActionRow actionRow(const KivorelDetailModel &record, bool hasHistoryEntry)
{
    ActionRow row;
    // This is a substring test: "on" may stand anywhere in the text. Continue watching and new
    // episode both depend on it, so a title that is not online offers neither, even with a history
    // entry.
    const bool online = record.online && record.online->find("on") != std::string::npos;
    row.play = online;
    row.playLabel = record.isSeries() ? QStringLiteral("تماشای کل") : QStringLiteral("تماشای آنلاین");
    row.continueWatching = online && hasHistoryEntry;
    row.newEpisode = online && record.isSeries();
    row.inWishlist = record.watchlist && *record.watchlist == "yes";
    return row;
}

QVariantList suggestionCards(const KivorelDetailModel &record) { return cards(record.suggestions.items, 7, false); }

QVariantList collectionCards(const KivorelDetailModel &record)
{
    // The limit is the list's own size, so nothing is cut, and each card is marked as a film.
    return cards(record.collection.items, record.collection.items.size(), true);
}

QString genreCategory(const title::Genre &genre)
{
    // An absent or different taxonomy falls back to "movie".
    return genre.taxonomy && *genre.taxonomy == "seriegenre" ? QStringLiteral("serie") : QStringLiteral("movie");
}

// Counts UTF-16 units. Ten stay as they are; eleven become the first ten plus three dots, thirteen
// in all.
QString cutValue(const QString &value) { return value.size() > 10 ? value.left(10) + QStringLiteral("...") : value; }

Information informationOf(const KivorelDetailModel &record)
{
    const QString yes = QStringLiteral("دارد");
    const QString no = QStringLiteral("ندارد");
    std::vector<FactCell> cells;
    const auto add = [&cells](const char16_t *label, const QString &value, const char *icon) {
        cells.push_back({QString::fromUtf16(label), cutValue(value), QString::fromLatin1(icon)});
    };
    if (hasValue(record.status))
        add(u"وضعیت", qs(record.status), "single_15");
    if (hasValue(record.chanel))
        add(u"شبکه", qs(record.chanel), "single_14");
    if (hasValue(record.language))
        add(u"زبان", qs(record.language), "single_13");
    if (hasValue(record.age))
        add(u"رده سنی", qs(record.age), "single_12");
    if (hasValue(record.dubbed))
        add(u"دوبله فارسی", *record.dubbed == "on" ? yes : no, "single_11");
    // The subtitle cell is added without a condition, so cells is never empty and there is at
    // least one line.
    add(u"زیرنویس", record.subtitle && *record.subtitle == "on" ? yes : no, "single_10");

    Information info;
    for (std::size_t i = 0; i < cells.size(); i += 3) {
        // The end is capped at the list's size, as the last group may be short. Four cells give
        // one line of three and one line of a single cell.
        std::vector<FactCell> line(cells.begin() + std::ptrdiff_t(i),
                                   cells.begin() + std::ptrdiff_t(std::min(cells.size(), i + 3)));
        // Fills a short line with empty cells to keep the three columns the header promises.
        line.resize(3);
        info.lines.push_back(std::move(line));
    }
    info.director = !record.director.empty();
    info.cast = !record.cast.empty();
    info.dubbingAgents = hasValue(record.dubbingAgents) ? qs(record.dubbingAgents) : QString();
    return info;
}

ResumePlace resumePlace(const OnlinePlayModel &play, const std::optional<seen::Result> &entry)
{
    const auto &seasons = play.seriesOnlinePlay;
    // Returns before the history is read, so a malformed entry does not throw when there are no
    // seasons.
    if (seasons.empty())
        return {0, 0, QStringLiteral("0")};
    const long long lastSeason = static_cast<long long>(seasons.size()) - 1;
    // Gives the episode count of a season's first version. It throws on an empty one, because
    // there would be no valid index to clamp to. The season must be clamped before it gets here,
    // as it is used unchecked as an index.
    const auto episodesOf = [&seasons](int season) -> long long {
        const auto &versions = seasons[std::size_t(season)];
        if (versions.empty() || versions.front().playLink.empty())
            throw std::runtime_error("the season to resume has no episode");
        return static_cast<long long>(versions.front().playLink.size());
    };
    ResumePlace place;
    // The streaming record's own last place wins over the history entry, which is then not even
    // parsed. With 3 seasons, a stored season of 5 becomes index 2.
    if (play.lastSeen) {
        place.season = clampTo(play.lastSeen->season, lastSeason);
        place.episode = clampTo(play.lastSeen->part, episodesOf(place.season) - 1);
        place.startFrom = QString::number(play.lastSeen->currentTime);
        return place;
    }
    const std::optional<std::string> none;
    const long long season = wholeOf(entry ? entry->season : none, "season");
    const long long part = wholeOf(entry ? entry->part : none, "part");
    place.season = clampTo(season, lastSeason);
    place.episode = clampTo(part, episodesOf(place.season) - 1);
    // The start is passed on as the history's text, without the whole-number check that season and
    // part get.
    place.startFrom = entry && entry->currentTime ? QString::fromStdString(*entry->currentTime) : QStringLiteral("0");
    return place;
}

std::optional<EpisodePlace> newestEpisode(const KivorelDetailModel &record)
{
    const auto &seasons = record.seriesOnlinePlay;
    // Only the last season is looked at; an earlier one is not used in its place. Three seasons
    // with eight episodes in the last give season 2, episode 7.
    if (seasons.empty() || seasons.back().empty() || seasons.back().front().playLink.empty())
        return std::nullopt;
    return EpisodePlace{int(seasons.size()) - 1, int(seasons.back().front().playLink.size()) - 1};
}

QString episodeStart(const std::vector<title::SeriesOnlinePlay> &season, int episode)
{
    // The negative test must come before the cast to std::size_t, which would turn -1 into a huge
    // number.
    if (season.empty() || episode < 0 || std::size_t(episode) >= season.front().playLink.size())
        return QStringLiteral("0");
    const auto &t = season.front().playLink[std::size_t(episode)].currentTime;
    return t ? QString::number(*t) : QStringLiteral("0");
}

} // namespace kivorel::details
