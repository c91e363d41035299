#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/kivorel_tickets_model.h"
#include "data/models/record_list_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

namespace kivorel {

inline constexpr std::size_t kTicketsPerPage = 10;

// "Tickets?page=<n>&per_page=10".
std::string kivorelTicketsPath(qint64 page);
// One page; no answer or a body that is not a list throws "Expected a list"; a row of
// the wrong form throws the reader's error.
std::vector<KivorelTicketsModel> ticketsFromAnswer(const json::MaybeAnswer &answer);
// GET the page through the HTTP core; the core's exceptions pass.
QCoro::Task<std::vector<KivorelTicketsModel>> kivorelTicketsData(qint64 page);

// The user's tickets loaded so far. Every page is appended as it arrives; a page
// shorter than ten rows ends the fetching until the provider is invalidated.
class TicketsNotifier : public state::StateNotifier<std::vector<KivorelTicketsModel>> {
public:
    TicketsNotifier() = default;
    explicit TicketsNotifier(const QString &) { }

    bool canFetchMore() const { return m_canFetchMore; }
    // Never throws: a failure is printed and the list stays as it was.
    QCoro::Task<void> fetchTickets(qint64 page);

    // The same rows for list views, appended page by page.
    RecordListModel<KivorelTicketsModel> &model() { return m_model; }

private:
    bool m_canFetchMore = true;
    RecordListModel<KivorelTicketsModel> m_model;
};

// Keep-alive per key (the ticket views and the dashboard use "1"); invalidating gives a
// fresh, empty notifier. Sign-in and sign-out drop the whole family.
inline const state::NotifierFamily<TicketsNotifier, QString> ticketsProvider{
    {.name = "ticketsProvider", .clearRank = state::ClearRank::Tickets}};

} // namespace kivorel
