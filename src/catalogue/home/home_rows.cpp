/*
 * Turns the splash payload into the home page's sections and their cards, with no state of its
 * own. homeSections() picks the layout and order, and sectionCards() later reads the cards of one
 * section from the same payload. A section may also carry a search preset, which
 * applySectionPreset() writes to the search globals when the user asks for the whole list. The
 * remaining functions format ids, titles and episode chips, and work out where a row's arrow
 * scrolls to.
 */
#include "catalogue/home/home_rows.h"

#include "data/cards/poster_item.h"
#include "data/models/search_globals.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace kivorel::catalogue::home {

namespace {

QString qs(const std::optional<std::string> &v) { return v ? QString::fromStdString(*v) : QString(); }
bool nonEmpty(const std::optional<std::string> &v) { return v && !v->empty(); }

QString numberText(double value)
{
    // Whole values lose the decimal point, so 12.0 gives "12" and 12.5 gives "12.5". The limit
    // lies just under 2^53, below which a double holds every whole number exactly, and keeps the
    // cast to qint64 in range; infinity fails it and NaN fails the first test.
    if (value == std::floor(value) && std::abs(value) < 9e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 17);
}

// Works for any payload type with these member names. Missing texts become empty strings, but a
// missing rate stays an invalid QVariant with hasRate false, so the page can tell it from an empty
// one.
template <class P>
QVariantMap baseCard(const P &p, const QString &postID)
{
    return {{QStringLiteral("postID"), postID},
            {QStringLiteral("title"), qs(p.title)},
            {QStringLiteral("image"), qs(p.image)},
            {QStringLiteral("release"), qs(p.release)},
            {QStringLiteral("dubbed"), qs(p.dubbed)},
            {QStringLiteral("subtitle"), qs(p.subtitle)},
            {QStringLiteral("online"), qs(p.online)},
            {QStringLiteral("plot"), qs(p.plot)},
            {QStringLiteral("percentLike"), qs(p.percentLike)},
            {QStringLiteral("rate"), p.rate ? QVariant(qs(p.rate)) : QVariant()},
            {QStringLiteral("hasRate"), p.rate.has_value()},
            {QStringLiteral("dubbedOn"), markOn(qs(p.dubbed))},
            {QStringLiteral("subtitleOn"), markOn(qs(p.subtitle))},
            {QStringLiteral("onlineOn"), markOn(qs(p.online))}};
}

// The landscape card's picture, title and chip.
void addLandscape(QVariantMap &card, const QString &picture, const std::optional<std::string> &season,
                  const std::optional<std::string> &part)
{
    card.insert(QStringLiteral("picture"), picture);
    // Reads the title back from the card, so baseCard() must have filled it first.
    card.insert(QStringLiteral("cardTitle"), landscapeTitle(card.value(QStringLiteral("title")).toString()));
    card.insert(QStringLiteral("chip"), episodeChip(season, part));
}

} // namespace

bool isLandscapeForm(std::int64_t isLandscape) { return isLandscape == 1; }

bool rowShown(const HomeWidget &row) { return row.body && !row.body->empty(); }

QString episodeChip(const std::optional<std::string> &season, const std::optional<std::string> &part)
{
    if (!nonEmpty(season) && !nonEmpty(part))
        return {};
    // A missing half shows as 0: season "2" without a part gives "S2E0". Only when both are
    // missing or empty is there no chip.
    const auto side = [](const std::optional<std::string> &v) { return nonEmpty(v) ? qs(v) : QStringLiteral("0"); };
    return QStringLiteral("S") + side(season) + QStringLiteral("E") + side(part);
}

QString landscapeTitle(const QString &title)
{
    constexpr int kLimit = 20;
    if (title.size() <= kLimit)
        return title;
    int cut = kLimit;
    // Lengths count UTF-16 units. A 25-unit title keeps 20 and the ellipsis; if the 20th unit
    // opens a surrogate pair, 19 are kept so the character is not split in half.
    if (title.at(cut - 1).isHighSurrogate())
        --cut;
    return title.left(cut) + QStringLiteral("…");
}

QString postIdText(const std::optional<json::Json> &postID)
{
    if (!postID || postID->is_null())
        return {};
    const json::Json &v = *postID;
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer())
        return QString::number(v.get<qint64>());
    if (v.is_number_unsigned())
        return QString::number(v.get<quint64>());
    if (v.is_number_float())
        return numberText(v.get<double>());
    // Other JSON kinds keep their serialized form, so true becomes "true".
    return QString::fromStdString(v.dump());
}

QString postIdText(const std::optional<json::Number> &postID)
{
    if (!postID)
        return {};
    // Integers are printed from the stored 64-bit value, as going through double would round large
    // ids.
    if (postID->isInteger())
        return QString::number(std::get<std::int64_t>(postID->value));
    return numberText(postID->toDouble());
}

QueriesModel suggestionsPreset()
{
    QueriesModel q;
    q.sorder = "7";
    q.online = "1";
    q.suggestions = "1";
    return q;
}

QueriesModel updatedSeriesPreset()
{
    QueriesModel q;
    q.searchPosttype = "serie";
    q.sorder = "1";
    q.subtitle = "yes";
    q.online = "1";
    return q;
}

QueriesModel newMoviesPreset()
{
    QueriesModel q;
    q.searchPosttype = "movie";
    q.sorder = "1";
    q.online = "1";
    return q;
}

static Section makeSection(SectionKind kind, const QString &title, const QString &storageKey)
{
    Section s;
    s.kind = kind;
    s.title = title;
    s.storageKey = storageKey;
    return s;
}

static Section withPreset(Section s, const QueriesModel &preset)
{
    s.hasPreset = true;
    s.preset = preset;
    return s;
}

// Section order is page order, and history is always second. With three widgets the result is row
// 0, history, row 1, row 2, so a section's index is not its widget's index; s.row keeps the latter
// for sectionCards(). Without widgets the fixed layout is slider, history, updated series if
// present, new movies.
std::vector<Section> homeSections(const KivorelSplashModel &payload)
{
    std::vector<Section> out;
    const Section history = makeSection(SectionKind::History, historyTitle(), QStringLiteral("home_seen_movies"));
    if (payload.homeWidgets && !payload.homeWidgets->empty()) {
        const auto &rows = *payload.homeWidgets;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const HomeWidget &w = rows[i];
            Section s = makeSection(SectionKind::Row, qs(w.title), {});
            s.hero = i == 0;
            s.row = int(i);
            s.landscape = isLandscapeForm(w.isLandscape);
            s.shown = rowShown(w);
            // The key under which the page keeps the row's scroll offset. Untitled rows use form
            // and position: a landscape row at index 2 gets "series_2", any other "movies_2".
            s.storageKey = w.title ? s.title
                                   : (s.landscape ? QStringLiteral("series_") : QStringLiteral("movies_"))
                                         + QString::number(i);
            // A row without sArgs gets no preset, so its full list opens on freshly reset filters.
            if (w.sArgs)
                s = withPreset(std::move(s), QueriesModel::fromSArgs(w.sArgs->toJson()));
            out.push_back(std::move(s));
            if (i == 0)
                out.push_back(history);
        }
        return out;
    }
    Section slider = withPreset(makeSection(SectionKind::Slider, suggestionsTitle(),
                                            QStringLiteral("home_suggestions")),
                                suggestionsPreset());
    slider.hero = true;
    out.push_back(slider);
    out.push_back(history);
    // Tests presence, not content: an empty list still gives a section, while an absent one gives
    // none.
    if (payload.updatedSeries) {
        Section updated = withPreset(makeSection(SectionKind::UpdatedSeries, updatedSeriesTitle(),
                                                 QStringLiteral("home_updated_series")),
                                     updatedSeriesPreset());
        updated.landscape = true;
        out.push_back(updated);
    }
    out.push_back(
        withPreset(makeSection(SectionKind::NewMovies, newMoviesTitle(), newMoviesTitle()), newMoviesPreset()));
    return out;
}

void applySectionPreset(const Section &section)
{
    // Runs even without a preset, so filters left from an earlier search do not leak into this
    // section's list.
    resetSearchGlobals();
    if (section.hasPreset)
        initializeGlobalsFromQueryModel(section.preset);
}

QVariantList sectionCards(const Section &section, const KivorelSplashModel &payload)
{
    QVariantList cards;
    switch (section.kind) {
    case SectionKind::Row: {
        // Dereferenced without a check, so the section must come from homeSections() on this same
        // payload, where a Row exists only if homeWidgets does.
        const auto &row = (*payload.homeWidgets)[std::size_t(section.row)];
        if (!row.body)
            break;
        for (const auto &item : *row.body) {
            QVariantMap card = baseCard(item, postIdText(item.postID));
            // An empty cover falls back to the image just as a missing one does.
            if (section.landscape)
                addLandscape(card, nonEmpty(item.cover) ? qs(item.cover) : qs(item.image), item.season, item.part);
            cards.push_back(card);
        }
        break;
    }
    case SectionKind::UpdatedSeries:
        for (const auto &item : payload.updatedSeries.value_or(std::vector<splash::UpdatedSeries>{})) {
            QVariantMap card = baseCard(item, postIdText(item.postID));
            addLandscape(card, qs(item.image), item.season, item.part);
            cards.push_back(card);
        }
        break;
    case SectionKind::NewMovies:
        for (const auto &item : payload.newMovies.value_or(std::vector<splash::NewMovies>{}))
            cards.push_back(baseCard(item, postIdText(item.postID)));
        break;
    case SectionKind::Slider:
        for (const auto &item : payload.suggestions.value_or(std::vector<splash::Suggestions>{})) {
            QVariantMap card = baseCard(item, postIdText(item.postID));
            card.insert(QStringLiteral("shortTitle"), shortTitle(qs(item.title)));
            cards.push_back(card);
        }
        break;
    case SectionKind::History:
        // History cards come from the seen notifier through HomeController, so the list here stays
        // empty.
        break;
    }
    return cards;
}

double arrowTarget(double contentX, double originX, double contentWidth, double width, int direction, bool rightToLeft)
{
    const double lowest = originX;
    // When the content is narrower than the view this equals originX, so the row stays put and
    // clamp never gets an upper bound below its lower one.
    const double highest = std::max(originX, originX + contentWidth - width);
    // The reading start is the right end in a right-to-left row.
    const double step = 320.0 * (direction >= 0 ? 1 : -1) * (rightToLeft ? -1 : 1);
    // With origin 0, content 1000 and width 400 the range is 0 to 600. From 400, direction 1 aims
    // at 720 and stops at 600; in a right-to-left row it goes to 80.
    return std::clamp(contentX + step, lowest, highest);
}

} // namespace kivorel::catalogue::home
