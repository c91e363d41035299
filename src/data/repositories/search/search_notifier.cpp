#include "repositories/search/search_notifier.h"

#include <QDebug>

namespace kivorel::search {

namespace {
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
    setState(SearchResultState());
    m_model.clear();
    auto fetch = m_fetch;
    try {
        auto answer = co_await fetch(std::move(query));
        if (!alive || !isLatest(ticket))
            co_return;
        m_model.append(answer.results);
        auto results = state().results();
        results.insert(results.end(), std::make_move_iterator(answer.results.begin()),
                       std::make_move_iterator(answer.results.end()));
        setState(state().copyWith(std::move(results), int(answer.totalpage)));
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error fetching data: " + QString::fromUtf8(e.what());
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
