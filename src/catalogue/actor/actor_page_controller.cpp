/*
 * Drives a person's page from three sources: a watched record for the card and page counts, and
 * two separately fetched lists for the films and series tabs. open() starts all three once; later
 * pickSort() reloads all of them, loadPage() reloads the shown tab's list, and selectTab() only
 * switches what the getters report. Slug and role belong before open(), because their setters
 * store and signal but load nothing. Each list has its own ticket counter, so a late answer cannot
 * end the loading state of a newer request.
 */
#include "catalogue/actor/actor_page_controller.h"

#include "catalogue/search/paginator.h"
#include "core/util/formatting.h"
#include "core/util/spawn.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace kivorel::catalogue {

namespace {
// The first page gets 1, the second 2, so two pages open on the same person still have different
// list keys.
quint64 nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}
} // namespace

const std::vector<CastItem> &actorSortOptions()
{
    // The position is what pickSort() receives and the value is what is sent, so moving a row
    // changes its index but not the order it asks for.
    static const std::vector<CastItem> items = {{QStringLiteral("پیشفرض"), QStringLiteral("0")},
                                                {QStringLiteral("جدیدترین های کیورل"), QStringLiteral("1")},
                                                {QStringLiteral("بیشترین رای کاربران"), QStringLiteral("2")},
                                                {QStringLiteral("بیشترین رای imdb"), QStringLiteral("3")},
                                                {QStringLiteral("بالاترین امتیاز imdb"), QStringLiteral("4")},
                                                {QStringLiteral("جدیدترین ها"), QStringLiteral("5")}};
    return items;
}

QString imdbNameUrl(const QString &imdbId)
{
    // Both ends are anchored, and \z, unlike $, also refuses a trailing newline: "nm0000123"
    // passes, while "tt0000123", "nm" and "nm12/x" give an empty result.
    static const QRegularExpression form(QStringLiteral(R"(\Anm[0-9]+\z)"));
    if (!form.match(imdbId).hasMatch())
        return {};
    return QStringLiteral("https://www.imdb.com/name/") + imdbId + QLatin1Char('/');
}

ActorPageController::ActorPageController(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance()), m_serial(nextSerial())
{
}

ActorPageController::~ActorPageController()
{
    // The watch and the list pointers go before the container entries they came from. The list
    // keys hold this page's serial, so no other page loses its lists; the record's key has no
    // serial and may be shared, so it is only unwatched.
    m_record.release();
    m_films.reset();
    m_series.reset();
    if (m_opened) {
        m_container->invalidate(actorPostsProvider(listKey()));
        m_container->invalidate(actorSeriesProvider(listKey()));
    }
}

void ActorPageController::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    emit argumentsChanged();
}

void ActorPageController::setRole(const QString &role)
{
    if (role == m_role)
        return;
    m_role = role;
    emit argumentsChanged();
}

ActorListKey ActorPageController::listKey() const
{
    // With serial 3 and slug "x" the key is ("actor#3", "x").
    return {QStringLiteral("actor#") + QString::number(m_serial), m_slug};
}

std::optional<QString> ActorPageController::listSort() const
{
    // The lists send no sort for the default order; the record sends "0".
    return m_sort == QLatin1String("0") ? std::nullopt : std::optional<QString>(m_sort);
}

bool ActorPageController::recordLoading() const
{
    // A failed record has its watch released, which would look like loading here without the
    // failure flag.
    return !m_recordFailed && (!m_record || !m_record.state().hasValue());
}

// Null while loading, after a failure and when the answer carries no data. The pointer is
// borrowed, so the getters copy from it at once.
const actors::Data *ActorPageController::data() const
{
    if (m_recordFailed || !m_record || !m_record.state().hasValue())
        return nullptr;
    const auto &d = m_record.state().value().data;
    return d ? &*d : nullptr;
}

QString ActorPageController::name() const
{
    const auto *d = data();
    return d && d->name ? QString::fromStdString(*d->name) : QString();
}

QString ActorPageController::image() const
{
    const auto *d = data();
    return d && d->image ? QString::fromStdString(*d->image) : QString();
}

QString ActorPageController::countText() const
{
    const auto *d = data();
    // The test is for presence, not value: a count of 0 is shown as 0, and only an absent count
    // falls back to 1.
    return QStringLiteral("تعداد آثار") + QStringLiteral(": ")
           + (d && d->count ? QString::number(*d->count) : QStringLiteral("1"));
}

QString ActorPageController::imdbId() const
{
    const auto *d = data();
    return d && d->imdbId ? QString::fromStdString(*d->imdbId) : QString();
}

int ActorPageController::totalPages() const
{
    const auto *d = data();
    if (!d)
        return 1;
    const auto &total = m_tab == 0 ? d->totalPageMovie : d->totalPageSeries;
    return total ? int(*total) : 1;
}

bool ActorPageController::listEmpty() const
{
    // A list being fetched is empty for a while, so it must not be reported as having no results.
    if (listLoading())
        return false;
    return m_tab == 0 ? (!m_films || m_films->state().empty()) : (!m_series || m_series->state().empty());
}

QAbstractItemModel *ActorPageController::films() const { return m_films ? &m_films->model() : nullptr; }
QAbstractItemModel *ActorPageController::series() const { return m_series ? &m_series->model() : nullptr; }

QVariantList ActorPageController::sortOptions() const
{
    QVariantList out;
    for (const auto &o : actorSortOptions())
        out.push_back(QVariantMap{{QStringLiteral("label"), o.label}, {QStringLiteral("value"), o.value}});
    return out;
}

void ActorPageController::watchRecord()
{
    // Cleared first, so that a retry after a failure reports loading again.
    m_recordFailed = false;
    const actors::ActorKey key{m_slug, m_role, m_sort};
    QPointer<ActorPageController> self(this);
    // Runs from a timer as well, when the page may be gone, hence the QPointer. The captured sort
    // drops late notices: if "1" was asked for and "3" picked since, the notice for "1" changes
    // nothing.
    const auto settle = [self, key] {
        if (!self || std::get<2>(key) != self->m_sort)
            return;
        if (self->m_record && self->m_record.state().hasError()) {
            // A failure is not kept for the run: the next opening asks again.
            self->m_recordFailed = true;
            self->m_record.release();
            self->m_container->invalidate(actors::kivorelActorDataProvider(key));
        }
        // Both signals are needed: the card's properties notify through recordChanged, totalPages
        // through changed.
        emit self->recordChanged();
        emit self->changed();
    };
    m_record = m_container->watch(actors::kivorelActorDataProvider(key), [settle] {
        // Leave the container's notification before touching the watch.
        QTimer::singleShot(0, settle);
    });
    // Covers a record that is already there, or has already failed, when the watch begins.
    settle();
}

void ActorPageController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    m_container->read(currentPageProvider)->set(1);
    watchRecord();
    loadBoth();
}

void ActorPageController::loadBoth()
{
    spawn(loadFilms(1), QStringLiteral("actor films"));
    spawn(loadSeries(1), QStringLiteral("actor series"));
}

QCoro::Task<void> ActorPageController::loadFilms(int page)
{
    QPointer<ActorPageController> self(this);
    // If page 2 takes ticket 5 and page 3 takes ticket 6 before it answers, the end of 5 is
    // ignored and loading stays on until 6 is done.
    const quint64 ticket = ++m_filmsTicket;
    m_filmsLoading = true;
    m_filmsPage = page;
    // Invalidating before reading gives this request a notifier of its own, so an answer to an
    // older request lands in the old one and not in the shown list.
    m_container->invalidate(actorPostsProvider(listKey()));
    m_films = m_container->read(actorPostsProvider(listKey()));
    emit listsChanged();
    emit changed();
    // The local copy keeps the notifier alive during the wait, even if m_films is replaced or the
    // page closes.
    auto notifier = m_films;
    auto fetch = notifier->fetchData(m_slug, listSort(), page, m_role);
    co_await std::move(fetch);
    // The page must be tested first, since reading m_filmsTicket touches the object.
    if (!self || ticket != m_filmsTicket)
        co_return;
    m_filmsLoading = false;
    emit changed();
}

// Works as loadFilms() does, with its own ticket and flag, so loading one tab never cancels the
// other.
QCoro::Task<void> ActorPageController::loadSeries(int page)
{
    QPointer<ActorPageController> self(this);
    const quint64 ticket = ++m_seriesTicket;
    m_seriesLoading = true;
    m_seriesPage = page;
    m_container->invalidate(actorSeriesProvider(listKey()));
    m_series = m_container->read(actorSeriesProvider(listKey()));
    emit listsChanged();
    emit changed();
    auto notifier = m_series;
    auto fetch = notifier->fetchSeriesData(m_slug, listSort(), page, m_role);
    co_await std::move(fetch);
    if (!self || ticket != m_seriesTicket)
        co_return;
    m_seriesLoading = false;
    emit changed();
}

void ActorPageController::selectTab(int tab)
{
    if (tab != 0 && tab != 1)
        return;
    m_tab = tab;
    // With films on page 3 and series on page 1, going to series sets the shared page to 1 and
    // coming back sets it to 3.
    m_container->read(currentPageProvider)->set(shownPage(tab));
    emit changed();
}

void ActorPageController::pickSort(int index)
{
    if (index < 0 || index >= int(actorSortOptions().size()))
        return;
    // Must be stored before the reloads, because the record key and listSort() both read it.
    m_sort = actorSortOptions()[std::size_t(index)].value;
    m_container->read(currentPageProvider)->set(1);
    watchRecord();
    loadBoth();
}

void ActorPageController::loadPage(int page)
{
    if (m_tab == 0)
        spawn(loadFilms(page), QStringLiteral("actor films"));
    else
        spawn(loadSeries(page), QStringLiteral("actor series"));
}

bool ActorPageController::openImdb() const
{
    const QString url = imdbNameUrl(imdbId());
    return !url.isEmpty() && launch(url);
}

QVariant ActorPageController::itemAt(int index) const
{
    if (m_tab == 0) {
        // Negative values are refused before the cast to size_t, which would turn them into huge
        // positions.
        if (!m_films || index < 0 || index >= int(m_films->model().rows().size()))
            return {};
        return QVariant::fromValue(m_films->model().rows()[std::size_t(index)]);
    }
    if (!m_series || index < 0 || index >= int(m_series->model().rows().size()))
        return {};
    return QVariant::fromValue(m_series->model().rows()[std::size_t(index)]);
}

} // namespace kivorel::catalogue
