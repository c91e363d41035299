/*
 * Drives the search pill from typing to hits. setText stores the text, hands a search to the
 * debouncer and moves the hit watch to the new text; after the quiet time runSearch asks the
 * backend. Hits are not kept here: cards() and panelVisible() read them from the backend by m_text
 * each time. The backend pointer is taken once at construction, and without one the text still
 * changes but nothing is searched or shown.
 */
#include "shell/search/inline_search.h"

#include "core/util/spawn.h"

namespace kivorel::shell {

namespace {
InlineSearchBackend *&installedSlot()
{
    static InlineSearchBackend *b = nullptr;
    return b;
}

const QRegularExpression &imdbPattern()
{
    static const QRegularExpression re(QStringLiteral("^tt\\d+$"));
    return re;
}
} // namespace

InlineSearchBackend *InlineSearchBackend::installed() { return installedSlot(); }
void InlineSearchBackend::install(InlineSearchBackend *backend) { installedSlot() = backend; }

InlineSearch::InlineSearch(QObject *parent)
    : InlineSearch(InlineSearchBackend::installed(), Scheduler::system(), parent)
{
}

InlineSearch::InlineSearch(InlineSearchBackend *backend, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_backend(backend), m_debouncer(kQuiet, scheduler)
{
    // panelVisible also depends on the open flag, so a change of the flag is announced as
    // resultsChanged.
    if (m_backend)
        m_openWatch = m_backend->watchOpen([this] { emit resultsChanged(); });
    rewatch();
}

InlineSearch::~InlineSearch() { *m_alive = false; }

bool InlineSearch::isOpen() const { return m_backend && m_backend->isOpen(); }

// "tt1234567" has 9 characters and shows the chip; "tt12345678" has 10 and does not, though
// runSearch does search for it.
bool InlineSearch::imdbChip() const { return imdbPattern().match(m_text).hasMatch() && m_text.size() <= 9; }

void InlineSearch::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (m_backend)
        m_backend->resetCurrentPage();
    if (m_text.isEmpty())
        m_debouncer.cancel(); // an emptied field searches nothing
    else
        m_debouncer.call([this] { spawn(runSearch(), QStringLiteral("inline search")); });
    rewatch();
    emit textChanged();
    emit resultsChanged();
}

void InlineSearch::rewatch()
{
    m_resultsWatch.reset();
    if (m_backend)
        m_resultsWatch = m_backend->watch(m_text, [this] { emit resultsChanged(); });
}

QCoro::Task<void> InlineSearch::runSearch()
{
    // The coroutine holds its own share of the flag, so it can still be read after the object is
    // gone. No member may be touched after the co_await until it has been checked.
    auto alive = m_alive;
    auto *backend = m_backend;
    if (!backend)
        co_return;
    const QString text = m_text;
    if (imdbPattern().match(text).hasMatch() && text.size() < 9)
        co_return; // an IMDb id still being typed
    if (m_lastSearched && *m_lastSearched == text)
        co_return;
    // Recorded before the request starts, so the same text coming round again while it runs sends
    // no second one.
    m_lastSearched = text;
    // If request 1 ends while request 2 runs, its ticket no longer equals m_latest and the spinner
    // stays on until 2 ends.
    const quint64 ticket = ++m_latest;
    ++m_inFlight;
    ++m_started;
    m_searching = true;
    emit searchingChanged();
    co_await backend->search(text);
    if (!*alive)
        co_return;
    --m_inFlight;
    // Only the newest request ends the spinner.
    if (ticket == m_latest) {
        m_searching = false;
        emit searchingChanged();
    }
    emit resultsChanged();
}

QVariantList InlineSearch::cards() const
{
    QVariantList out;
    if (!m_backend)
        return out;
    const QVariantList all = m_backend->results(m_text);
    for (qsizetype i = 0; i < all.size() && i < kMaxCards; ++i) {
        QVariantMap card = all[i].toMap();
        card.insert(QStringLiteral("film"), card.value(QStringLiteral("type")).toString() == QLatin1String("Movies"));
        out.push_back(card);
    }
    return out;
}

bool InlineSearch::panelVisible() const { return isOpen() && m_backend && !m_backend->results(m_text).isEmpty(); }

void InlineSearch::openSearch()
{
    if (m_backend && !m_backend->isOpen())
        m_backend->setOpen(true);
}

void InlineSearch::close()
{
    if (!m_backend)
        return;
    // Must come before setText, which empties m_text and with it the key of the hits to drop.
    m_backend->forget(m_text);
    m_backend->setOpen(false);
    m_lastSearched.reset(); // typing the same text again searches again
    setText(QString());
}

void InlineSearch::dismiss()
{
    if (m_backend)
        m_backend->setOpen(false);
}

void InlineSearch::showMore()
{
    if (!m_backend)
        return;
    m_backend->setOpen(false);
    m_backend->openSearchPage(m_text, false);
}

void InlineSearch::showFilters()
{
    if (!m_backend)
        return;
    m_backend->setOpen(false);
    spawn(runFilters(), QStringLiteral("search filters"));
}

QCoro::Task<void> InlineSearch::runFilters()
{
    auto alive = m_alive;
    auto *backend = m_backend;
    const bool applied = co_await backend->showFilters();
    if (!*alive || !applied)
        co_return;
    backend->resetCurrentPage();
    // m_text is read after the dialog has closed, so a text changed meanwhile is the one opened.
    backend->openSearchPage(m_text, true);
}

} // namespace kivorel::shell
