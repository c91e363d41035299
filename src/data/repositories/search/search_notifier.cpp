/*
 * Runs a title search and publishes its hits twice, as a state value and as rows of a list model.
 * A fetch takes a ticket, starts the request, resets the state and then waits; the answer is
 * written only while that ticket is still the newest. Notifiers are built through a replaceable
 * factory kept in one shared slot.
 */
#include "data/repositories/search/search_notifier.h"

#include "data/models/record_list_assign.h"

#include <QDebug>

#include <optional>

namespace kivorel::search {

namespace {
// A function-local static is built at first use, so the slot exists whichever initializer asks for
// it first.
std::function<std::shared_ptr<SearchNotifier>(const SearchKey &)> &factorySlot()
{
    static std::function<std::shared_ptr<SearchNotifier>(const SearchKey &)> f;
    return f;
}
} // namespace

QVariantMap SearchResultState::toVariant() const
{
    QVariantList list;
    for (const auto &r : m_results) {
        list.push_back(record::toMap(r));
    }
    return {{"results", list}, {"totalPages", m_totalPages}};
}

QCoro::Task<void> SearchNotifier::fetchSearch(SearchQuery query)
{
    auto alive = guard();
    const auto ticket = beginRequest();
    // The request goes out before anything watching the state redraws; the rows stay
    // in the list until the answer replaces them in place, so their views are kept.
    auto fetch = m_fetch;
    std::optional<QCoro::Task<KivorelSearchResponseModel>> pending;
    try {
        // A fetch that throws before handing back its task leaves pending empty, and the check
        // below then clears the rows.
        pending.emplace(fetch(std::move(query)));
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error fetching data: " + QString::fromUtf8(e.what());
    }
    setState(SearchResultState());
    if (!pending) {
        m_model.clear();
        co_return;
    }
    try {
        auto answer = co_await std::move(*pending);
        if (!alive || !isLatest(ticket))
            co_return;
        // The rows must be assigned before the next line moves the results away.
        assignRows(m_model, answer.results);
        setState(SearchResultState(std::move(answer.results), int(answer.totalpage)));
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error fetching data: " + QString::fromUtf8(e.what());
        if (alive && isLatest(ticket))
            m_model.clear();
    }
}

std::shared_ptr<SearchNotifier> makeSearchNotifier(const SearchKey &key)
{
    if (factorySlot())
        return factorySlot()(key);
    return std::make_shared<SearchNotifier>(std::get<1>(key));
}

void setSearchNotifierFactory(std::function<std::shared_ptr<SearchNotifier>(const SearchKey &)> factory)
{
    factorySlot() = std::move(factory);
}

} // namespace kivorel::search
