/*
 * Sends the two ticket actions as GET requests and turns their answers into records. Both go
 * through ticketAction(), which folds exceptions and statuses other than 200 into an empty answer;
 * the static parsers then map that, or a body that fails to parse, to an empty record. A caller
 * therefore recognises failure by absent fields and not by an exception.
 */
#include "account/tickets/ticket_services.h"

#include "core/net/api_base_core.h"
#include "data/repositories/api_call.h"

#include <QDebug>

namespace kivorel::account {

namespace {

// The query is taken by value, so it lives in the coroutine while the request runs.
QCoro::Task<json::MaybeAnswer> ticketAction(ApiBaseCore::Query query)
{
    json::MaybeAnswer answer;
    try {
        auto api = ApiBaseCore::create();
        auto call = api.getHTTP(QStringLiteral("TicketActions"), query);
        answer = toAnswer(co_await std::move(call));
    } catch (const std::exception &e) {
        qDebug().noquote() << "Ticket action failed:" << QString::fromUtf8(e.what());
        answer.reset();
    }
    // A 404 with a readable body is dropped here too, so the parsers see only bodies that came
    // with status 200.
    if (answer && answer->status != 200)
        answer.reset();
    co_return answer;
}

} // namespace

KivorelTicketResponseModel TicketServices::ticketAnswerOf(const json::MaybeAnswer &answer)
{
    if (!answer)
        return {};
    try {
        return KivorelTicketResponseModel::fromJson(answer->body);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Unreadable ticket answer:" << QString::fromUtf8(e.what());
        return {};
    }
}

KivorelChatResponseModel TicketServices::responseAnswerOf(const json::MaybeAnswer &answer)
{
    // The emptiness test comes first because the body can be read only when an answer exists.
    if (!answer || !answer->body.is_object())
        return {};
    try {
        return KivorelChatResponseModel::fromJson(answer->body);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Unreadable ticket answer:" << QString::fromUtf8(e.what());
        return {};
    }
}

// All three parameters are strings, so swapped arguments still compile: the order is description,
// department, title, unlike that of the query below.
QCoro::Task<KivorelTicketResponseModel> TicketServices::sendTicket(QString description, QString department,
                                                                   QString title)
{
    auto call = ticketAction({{QStringLiteral("ticketTitle"), title},
                              {QStringLiteral("responseText"), description},
                              {QStringLiteral("ticketDepartment"), department},
                              {QStringLiteral("action"), QStringLiteral("add")}});
    const json::MaybeAnswer answer = co_await std::move(call);
    co_return ticketAnswerOf(answer);
}

QCoro::Task<KivorelChatResponseModel> TicketServices::sendResponse(QString responseText, QString ticketID)
{
    auto call = ticketAction({{QStringLiteral("action"), QStringLiteral("response")},
                              {QStringLiteral("ticketID"), ticketID},
                              {QStringLiteral("responseText"), responseText}});
    const json::MaybeAnswer answer = co_await std::move(call);
    co_return responseAnswerOf(answer);
}

} // namespace kivorel::account
