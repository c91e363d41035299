#pragma once

#include "core/state/provider.h"
#include "core/state/state_notifier.h"
#include "data/models/kivorel_actors_model.h"
#include "data/models/record_list_model.h"
#include "data/repositories/actors/actors_fetch.h"

#include <QString>

#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace kivorel::actors {

// One page of the directory and the total page count.
class CastListResultState {
public:
    CastListResultState() = default;
    CastListResultState(std::vector<Results> results, int totalPages)
        : m_results(std::move(results)), m_totalPages(totalPages)
    {
    }
    const std::vector<Results> &results() const { return m_results; }
    int totalPages() const { return m_totalPages; }
    CastListResultState copyWith(std::vector<Results> results, int totalPages) const
    {
        return CastListResultState(std::move(results), totalPages);
    }

private:
    std::vector<Results> m_results;
    int m_totalPages = 1;
};

// The directory a casts page shows.
class CastListNotifier : public state::StateNotifier<CastListResultState> {
public:
    // Empties the list at once, then holds the answer's page. A failure is printed and
    // leaves it empty; the answer of a fetch that a later one superseded is dropped.
    QCoro::Task<void> fetchData(QString name, QString gender, int page, QString profession);
    RecordListModel<Results> &model() { return m_model; }

private:
    RecordListModel<Results> m_model;
};

// A person's films (Posts) or series (Series), page after page until a short page.
// Another slug starts over.
template <class T>
class ActorWorksNotifier : public state::StateNotifier<std::vector<T>> {
public:
    using Fetch = std::function<QCoro::Task<std::vector<T>>(QString, int, QString, std::optional<QString>)>;
    explicit ActorWorksNotifier(Fetch fetch) : m_fetch(std::move(fetch)) { }

    QCoro::Task<void> fetchWorks(QString slug, std::optional<QString> sorder, int page, QString role);
    RecordListModel<T> &model() { return m_model; }
    bool canFetchMore() const { return m_canFetchMore; }

private:
    Fetch m_fetch;
    bool m_canFetchMore = true;
    std::optional<QString> m_slug;
    RecordListModel<T> m_model;
};

class ActorPostsNotifier : public ActorWorksNotifier<Posts> {
public:
    ActorPostsNotifier() : ActorWorksNotifier<Posts>(&kivorelActorPostsData) { }
    QCoro::Task<void> fetchData(QString slug, std::optional<QString> sorder, int page, QString role)
    {
        return fetchWorks(std::move(slug), std::move(sorder), page, std::move(role));
    }
};

class ActorSeriesNotifier : public ActorWorksNotifier<Series> {
public:
    ActorSeriesNotifier() : ActorWorksNotifier<Series>(&kivorelActorSeriesData) { }
    QCoro::Task<void> fetchSeriesData(QString slug, std::optional<QString> sorder, int page, QString role)
    {
        return fetchWorks(std::move(slug), std::move(sorder), page, std::move(role));
    }
};

// (slug, role, sort value): equal triples share one record for the run.
using ActorKey = std::tuple<QString, QString, QString>;
QCoro::Task<KivorelActorDetailModel> kivorelActorRecord(ActorKey key);

inline const state::FutureFamily<KivorelActorDetailModel, ActorKey>
    kivorelActorDataProvider{{.name = "kivorelActorDataProvider"}, &kivorelActorRecord};

} // namespace kivorel::actors
