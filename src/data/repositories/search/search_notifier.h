#pragma once

#include "core/state/provider.h"
#include "core/state/state_notifier.h"
#include "data/models/kivorel_search_response_model.h"
#include "data/models/record_list_model.h"
#include "data/repositories/search/search_fetch.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace kivorel::search {

// One page of hits and the total page count.
class SearchResultState {
public:
    SearchResultState() = default;
    SearchResultState(std::vector<Results> results, int totalPages)
        : m_results(std::move(results)), m_totalPages(totalPages)
    {
    }

    const std::vector<Results> &results() const { return m_results; }
    int totalPages() const { return m_totalPages; }
    SearchResultState copyWith(std::vector<Results> results, int totalPages) const
    {
        return SearchResultState(std::move(results), totalPages);
    }
    bool empty() const { return m_results.empty(); }
    QVariantMap toVariant() const;

private:
    std::vector<Results> m_results;
    int m_totalPages = 1;
};

class SearchNotifier : public state::StateNotifier<SearchResultState> {
public:
    using Fetch = std::function<QCoro::Task<KivorelSearchResponseModel>(SearchQuery)>;

    explicit SearchNotifier(QString key, Fetch fetch = &kivorelSearchData)
        : m_key(std::move(key)), m_fetch(std::move(fetch))
    {
    }

    const QString &key() const { return m_key; }
    // Sends the request, empties the state at once, then fills it with the answer. The
    // rows of model() stay until the answer changes them in place. A failure leaves
    // both empty; an answer to a fetch that a later one superseded is dropped.
    QCoro::Task<void> fetchSearch(SearchQuery query);

    // The same hits as rows for a list view.
    RecordListModel<Results> &model() { return m_model; }

private:
    QString m_key;
    Fetch m_fetch;
    RecordListModel<Results> m_model;
};

// Who holds a member of searchProvider and the text it searches: the inline search
// and a preset page titled with the same text must not share a list.
using SearchKey = std::tuple<QString, QString>; // (owner, text)

inline const QString kInlineSearchOwner = QStringLiteral("inline");
inline const QString kSearchPageOwner = QStringLiteral("searchPage");
inline const QString kQueryPageOwner = QStringLiteral("queryPage");
inline const QString kGenrePageOwner = QStringLiteral("genrePage");
inline const QString kArchivePageOwner = QStringLiteral("archivePage");
inline const QString kPublicListOwner = QStringLiteral("publicList");

// Notifier factory of searchProvider; tests swap it for one with a fake fetch.
std::shared_ptr<SearchNotifier> makeSearchNotifier(const SearchKey &key);
void setSearchNotifierFactory(std::function<std::shared_ptr<SearchNotifier>(const SearchKey &)> factory);

inline const state::NotifierFamily<SearchNotifier, SearchKey> searchProvider{{.name = "searchProvider"},
                                                                             [](const SearchKey &key) {
                                                                                 return makeSearchNotifier(key);
                                                                             }};

} // namespace kivorel::search
