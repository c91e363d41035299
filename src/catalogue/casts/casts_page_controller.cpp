/*
 * Searches people by name, gender and profession and shows one page of results at a time. Every
 * filter change ends in load(), which swaps in a fresh notifier through attach() and fetches with
 * the filters as they stand at that moment. The page number comes from the shared
 * currentPageProvider, so it must be set before load() reads it. A ticket lets only the newest
 * load end the loading state and scroll the list.
 */
#include "catalogue/casts/casts_page_controller.h"

#include "catalogue/search/paginator.h"
#include "core/state/screens.h"
#include "core/util/spawn.h"

#include <QPointer>
#include <QTimer>

#include <chrono>

namespace kivorel::catalogue {

namespace {
quint64 nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}

// Keeps the order of the options, so a position in the labels can be handed straight to
// pickGender() or pickProfession().
QVariantList labels(const std::vector<CastItem> &items)
{
    QVariantList out;
    for (const auto &i : items)
        out.push_back(i.label);
    return out;
}
} // namespace

const std::vector<CastItem> &castGenderOptions()
{
    // Index 0 means no restriction, here and in the professions; removeAllFilters() relies on that
    // position.
    static const std::vector<CastItem> items = {{QStringLiteral("همه"), QString()},
                                                {QStringLiteral("مرد"), QStringLiteral("male")},
                                                {QStringLiteral("زن"), QStringLiteral("female")}};
    return items;
}

const std::vector<CastItem> &castProfessionOptions()
{
    static const std::vector<CastItem> items = {{QStringLiteral("همه"), QString()},
                                                {QStringLiteral("بازیگر"), QStringLiteral("actor")},
                                                {QStringLiteral("کارگردان"), QStringLiteral("director")}};
    return items;
}

// The chosen profession wins over the person's own taxonomy: "director" with a taxonomy of "actor"
// gives "director". With neither, the role is empty.
QString castRole(const QString &profession, const std::optional<std::string> &taxonomy)
{
    if (!profession.isEmpty())
        return profession;
    return taxonomy ? QString::fromStdString(*taxonomy) : QString();
}

CastsPageController::CastsPageController(QObject *parent)
    : QObject(parent), m_container(&state::ProviderContainer::instance()), m_serial(nextSerial())
{
}

CastsPageController::~CastsPageController()
{
    m_watch.release();
    m_notifier.reset();
    // The name is part of the key, so each name searched leaves its own entry; after "a" and then
    // "b" there are two to drop.
    for (const auto &k : m_keys)
        m_container->invalidate(castsProvider(k));
}

CastsKey CastsPageController::key() const { return {QStringLiteral("casts#") + QString::number(m_serial), m_name}; }

// False while loading, so a search in progress is not shown as one without results.
bool CastsPageController::empty() const { return !m_loading && (!m_notifier || m_notifier->state().results().empty()); }

QAbstractItemModel *CastsPageController::results() const { return m_notifier ? &m_notifier->model() : nullptr; }

int CastsPageController::totalPages() const { return m_notifier ? m_notifier->state().totalPages() : 1; }

QVariantList CastsPageController::genderLabels() const { return labels(castGenderOptions()); }
QVariantList CastsPageController::professionLabels() const { return labels(castProfessionOptions()); }

void CastsPageController::attach()
{
    // A fresh notifier for the applied name.
    m_watch.release();
    // The old watch and pointer are let go before the invalidation, so the same name searched
    // again also starts from a new, empty notifier.
    m_notifier.reset();
    const CastsKey k = key();
    m_container->invalidate(castsProvider(k));
    // A repeated name gives the same key, which is kept once.
    if (std::find(m_keys.begin(), m_keys.end(), k) == m_keys.end())
        m_keys.push_back(k);
    // The callback holds a bare this, which is why the destructor releases the watch first.
    m_watch = m_container->watch(castsProvider(k), [this] { emit changed(); });
    m_notifier = m_watch.state();
    emit resultsChanged();
}

void CastsPageController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    loadInitial(true);
}

void CastsPageController::loadInitial(bool firstPage) { spawn(load(firstPage), QStringLiteral("casts page load")); }

QCoro::Task<void> CastsPageController::load(bool firstPage)
{
    QPointer<CastsPageController> self(this);
    if (firstPage)
        m_container->read(currentPageProvider)->set(1);
    // Taken before the wait: if a second load starts meanwhile, the first finds a different number
    // afterwards and leaves the flag to the second.
    const quint64 ticket = ++m_loadTicket;
    m_loading = true;
    attach();
    emit changed();
    const int page = m_container->read(currentPageProvider)->state();
    // Holds the notifier through the wait, since a newer load may replace the member.
    auto notifier = m_notifier;
    auto fetch = notifier->fetchData(m_name, castGenderOptions()[std::size_t(m_genderIndex)].value, page,
                                     castProfessionOptions()[std::size_t(m_professionIndex)].value);
    co_await std::move(fetch);
    if (!self || ticket != m_loadTicket)
        co_return;
    m_loading = false;
    emit changed();
    // On the page's own timer, not in this coroutine: a page closed meanwhile, or a run
    // that ends, leaves nothing waiting.
    if (self)
        QTimer::singleShot(std::chrono::milliseconds(100), this, [this, ticket] {
            // A newer load begun within the 100 ms will scroll for itself, so this one stays
            // silent.
            if (ticket == m_loadTicket)
                emit scrollToTop();
        });
}

void CastsPageController::pickGender(int index)
{
    // load() uses the stored index without a check, so a bad one must be stopped here.
    if (index < 0 || index >= int(castGenderOptions().size()))
        return;
    m_genderIndex = index;
    emit filtersChanged();
    loadInitial(true);
}

void CastsPageController::pickProfession(int index)
{
    if (index < 0 || index >= int(castProfessionOptions().size()))
        return;
    m_professionIndex = index;
    emit filtersChanged();
    loadInitial(true);
}

void CastsPageController::applyName(const QString &typed)
{
    // The text is used exactly as typed, and an unchanged name still searches again.
    m_name = typed;
    loadInitial(true);
}

void CastsPageController::removeAllFilters()
{
    // All three filters are cleared before the one load, so a single request goes out with none of
    // them half applied.
    m_name.clear();
    m_genderIndex = 0;
    m_professionIndex = 0;
    emit filtersChanged();
    loadInitial(false);
}

void CastsPageController::openPerson(int index)
{
    if (!m_notifier || index < 0 || index >= int(m_notifier->model().rows().size()))
        return;
    const auto &person = m_notifier->model().rows()[std::size_t(index)];
    // Uses the profession selected now, and falls back to the person's taxonomy when none is
    // chosen.
    const QString role = castRole(castProfessionOptions()[std::size_t(m_professionIndex)].value, person.taxonomy);
    // The actor page is opened by slug and role; a person without a slug passes an empty one.
    m_container->read(screensProvider)
        ->addScreen(ScreenSpec::route(QStringLiteral("ActorPage"),
                                      {{QStringLiteral("slug"), QString::fromStdString(person.slug.value_or(""))},
                                       {QStringLiteral("role"), role}}),
                    false);
}

QVariant CastsPageController::itemAt(int index) const
{
    // Also covers the time before the first load, when there is no notifier; the caller gets an
    // invalid QVariant.
    if (!m_notifier || index < 0 || index >= int(m_notifier->model().rows().size()))
        return {};
    return QVariant::fromValue(m_notifier->model().rows()[std::size_t(index)]);
}

} // namespace kivorel::catalogue
