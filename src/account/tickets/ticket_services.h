#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/kivorel_chat_response_model.h"
#include "data/models/kivorel_ticket_response_model.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kivorel::account {

// The two ticket actions of the service. Neither shows a bar: the callers report.
// Any failure (no answer, another status, a transfer error, a body that is not an
// object) gives an empty record, without "message".
class TicketServices {
public:
    // GET "TicketActions" with ticketTitle, responseText, ticketDepartment and action=add.
    QCoro::Task<KivorelTicketResponseModel> sendTicket(QString description, QString department, QString title);
    // GET "TicketActions" with action=response, ticketID and responseText.
    QCoro::Task<KivorelChatResponseModel> sendResponse(QString responseText, QString ticketID);

    static KivorelTicketResponseModel ticketAnswerOf(const json::MaybeAnswer &answer);
    static KivorelChatResponseModel responseAnswerOf(const json::MaybeAnswer &answer);
};

inline const state::Provider<std::shared_ptr<TicketServices>>
    sendTicketServiceProvider{{.name = "sendTicketServiceProvider"}, [] { return std::make_shared<TicketServices>(); }};
inline const state::Provider<std::shared_ptr<TicketServices>> sendResponseServiceProvider{
    {.name = "sendResponseServiceProvider"}, [] { return std::make_shared<TicketServices>(); }};

} // namespace kivorel::account
