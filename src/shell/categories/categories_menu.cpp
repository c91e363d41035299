/*
 * Fills the categories panel from the watched splash payload and turns taps into navigation. The
 * list getters build fresh maps from the payload in its own order, so a row's index in the view is
 * also its index here. A tap looks that index up again, maps the slug or taxonomy to a
 * CategoryAction and passes it to run, which prepares the global search filters, closes the panel
 * and adds the page. While the payload is loading or has failed, the lists are empty and taps do
 * nothing.
 */
#include "shell/categories/categories_menu.h"

#include "core/state/screens.h"
#include "data/models/search_globals.h"
#include "data/repositories/splash/app_init_provider.h"
#include "shell/landing/shell_flags.h"

#include <QPointer>

namespace kivorel::shell {

namespace {

QString text(const std::optional<std::string> &s) { return s ? QString::fromStdString(*s) : QString(); }

CategoryAction query(const QString &title, std::optional<QueriesModel> preset = std::nullopt)
{
    return {QStringLiteral("/query"), {{QStringLiteral("title"), title}}, std::move(preset)};
}

CategoryAction bestList(const char *action)
{
    return {QStringLiteral("/bests"), {{QStringLiteral("action"), QString::fromLatin1(action)}}, {}};
}

// Both genre types share name and taxonomy but keep their count in different types, so the caller
// supplies the function that turns it into text.
template <class Genre>
QVariantList genreMaps(const std::optional<std::vector<Genre>> &genres, QString (*countOf)(const Genre &))
{
    QVariantList out;
    if (!genres)
        return out;
    for (const Genre &g : *genres) {
        const QString count = countOf(g);
        out.push_back(QVariantMap{{QStringLiteral("name"), text(g.name)},
                                  {QStringLiteral("count"), count},
                                  {QStringLiteral("countText"), QStringLiteral(" (") + count + QLatin1Char(')')},
                                  {QStringLiteral("taxonomy"), text(g.taxonomy)}});
    }
    return out;
}

QString seriesCount(const splash::SeriesGenre &g) { return g.count ? QString::number(*g.count) : QString(); }

QString filmCount(const splash::PostGenre &g) { return g.count ? QString::fromStdString(g.count->text()) : QString(); }

} // namespace

CategoryAction categoryActionFor(const std::optional<std::string> &slug, const QString &name)
{
    // An absent slug becomes an empty one, matches nothing below and ends at the last line. The
    // comparison is exact, so "Series" is an unknown slug too.
    const std::string s = slug.value_or(std::string());
    if (s == "all-movie")
        return query(QStringLiteral("فیـــلم ها"), QueriesModel{.searchPosttype = "movie", .sorder = "1"});
    if (s == "series")
        return query(QStringLiteral("سریال"), QueriesModel{.searchPosttype = "serie", .sorder = "1"});
    if (s == "animation")
        return query(QStringLiteral("انیمیشن ها"), QueriesModel{.sorder = "1", .advsgenre = "انیمیشن"});
    if (s == "documentary")
        return query(QStringLiteral("مستند"), QueriesModel{.sorder = "1", .advsgenre = "مستند"});
    if (s == "cast")
        return {QStringLiteral("/casts"), {}, {}};
    if (s == "suggested")
        return query(QStringLiteral("پیشنهادی"), QueriesModel{.sorder = "7", .suggestions = "1", .onlinePlay = "1"});
    if (s == "streams")
        return query(QStringLiteral("پخش آنلاین"), QueriesModel{.sorder = "1", .online = "1"});
    if (s == "dubbed")
        return query(QStringLiteral("دوبله"), QueriesModel{.searchPosttype = "movie", .sorder = "6", .dubbing = "yes"});
    // The two best lists go to a page of their own and are told apart by the action argument, with
    // no filter preset.
    if (s == "top250")
        return bestList("topmovies");
    if (s == "toptv")
        return bestList("topseries");
    return query(name);
}

CategoryAction genreActionFor(const QString &name, const QString &taxonomy)
{
    // Anything other than "seriegenre", an empty taxonomy included, counts as a movie genre.
    const QString category = taxonomy == QLatin1String("seriegenre") ? QStringLiteral("serie")
                                                                     : QStringLiteral("movie");
    return {QStringLiteral("/genre-details"),
            {{QStringLiteral("genreSlug"), name}, {QStringLiteral("genreCategory"), category}},
            {}};
}

CategoriesMenuState::CategoriesMenuState(QObject *parent) : QObject(parent)
{
    auto &c = state::ProviderContainer::instance();
    // The callback tests this guarded pointer, which becomes null when the object is destroyed, so
    // a late notification does not touch a dead object.
    QPointer<CategoriesMenuState> self(this);
    // The splash screen has loaded the payload by now; watching does not ask again.
    m_payload = c.watch(kivorelSplashDataProvider, [self] {
        if (self)
            emit self->payloadChanged();
    });
}

CategoriesMenuState::~CategoriesMenuState() = default;

void CategoriesMenuState::selectKind(int index)
{
    // Setting the current index again emits nothing, so bindings are not run again without a
    // change.
    if (index < 0 || index > 2 || index == m_selected)
        return;
    m_selected = index;
    emit selectedChanged();
}

int CategoriesMenuState::payloadState() const
{
    const auto &value = m_payload.state();
    // Loading is tested before the error, so a payload being loaded again reports Loading even if
    // it still carries an earlier error.
    if (value.isLoading())
        return Loading;
    return value.hasError() ? Error : Ready;
}

const KivorelSplashModel *CategoriesMenuState::payload() const
{
    // The methods here use this pointer within a single call and do not store it; ask again after
    // a payload change.
    return payloadState() == Ready ? m_payload.state().valueOrNull() : nullptr;
}

QVariantList CategoriesMenuState::entries() const
{
    QVariantList out;
    const auto *p = payload();
    if (!p || !p->parts)
        return out;
    for (const auto &part : *p->parts) {
        const QString count = text(part.count);
        // A count of "12" gives " (12)"; without a count the text is empty, so no bare brackets
        // appear.
        out.push_back(QVariantMap{{QStringLiteral("title"), text(part.name)},
                                  {QStringLiteral("count"), count},
                                  {QStringLiteral("countText"),
                                   count.isEmpty() ? QString() : QStringLiteral(" (") + count + QLatin1Char(')')}});
    }
    return out;
}

QVariantList CategoriesMenuState::seriesGenres() const
{
    const auto *p = payload();
    return p ? genreMaps(p->seriesGenre, &seriesCount) : QVariantList();
}

QVariantList CategoriesMenuState::filmGenres() const
{
    const auto *p = payload();
    return p ? genreMaps(p->postGenre, &filmCount) : QVariantList();
}

void CategoriesMenuState::tapEntry(int index)
{
    const auto *p = payload();
    // The index comes from the view and the payload may have changed since it was drawn, so both
    // are checked again.
    if (!p || !p->parts || index < 0 || index >= int(p->parts->size()))
        return;
    const auto &part = (*p->parts)[std::size_t(index)];
    run(categoryActionFor(part.slug, text(part.name)));
}

void CategoriesMenuState::tapGenre(bool seriesList, int index)
{
    // Builds the same list the view shows, so the index meets the same order and the same bounds.
    const QVariantList list = seriesList ? seriesGenres() : filmGenres();
    if (index < 0 || index >= list.size())
        return;
    const QVariantMap g = list[index].toMap();
    run(genreActionFor(g.value(QStringLiteral("name")).toString(), g.value(QStringLiteral("taxonomy")).toString()));
}

void CategoriesMenuState::run(const CategoryAction &action)
{
    if (action.preset) {
        // The reset comes first so that filters from an earlier search do not mix with the preset.
        // Both happen before the page is added, so it finds the filters in place.
        resetSearchGlobals();
        initializeGlobalsFromQueryModel(*action.preset);
    }
    auto &c = state::ProviderContainer::instance();
    // The flag is set only when the panel is open, which avoids a needless change when it is
    // already closed.
    if (const auto open = c.read(showCategoriesWidgetProvider); open->state())
        open->set(false);
    c.read(screensProvider)->addScreen(ScreenSpec::route(action.routeName, action.args), false);
}

} // namespace kivorel::shell
