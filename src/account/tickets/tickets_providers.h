#pragma once

#include "core/state/provider.h"
#include "data/models/kivorel_tickets_model.h"
#include "data/repositories/tickets/message_notifier.h"

#include <optional>

namespace kivorel::account {

// The conversation shown last, for the run. It joins the sign-in and sign-out clearing:
// the next account never sees it.
inline const state::NotifierProvider<MessagesNotifier> messagesProvider{
    {.name = "messagesProvider", .clearRank = state::ClearRank::Tickets}};

// The ticket whose conversation the tickets page shows; kept when the page closes.
inline const state::StateProvider<std::optional<KivorelTicketsModel>>
    selectedTicketProvider{{.name = "selectedTicketProvider", .clearRank = state::ClearRank::Tickets}, std::nullopt};

// True while the conversation of a newly selected ticket loads.
inline const state::StateProvider<bool> chatLoadingProvider{{.name = "chatLoadingProvider"}, false};

} // namespace kivorel::account
