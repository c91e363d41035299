#include "data/repositories/tickets/department_provider.h"

#include "core/json/fetch_error.h"
#include "data/repositories/api_call.h"

#include <QDebug>

namespace kivorel {

std::vector<KivorelDepartmentModel> departmentsFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_array())
        throw json::FetchError::expectedList();
    json::checkRows(answer->body, json::Path{});
    return json::readList<KivorelDepartmentModel>(answer->body);
}

namespace {

// The answer as the console shows it: a body that was not JSON is kept as one long
// text, and a line of megabytes would hold the event loop for seconds.
QString printedForm(const json::Json &body)
{
    constexpr std::size_t kShown = 4096;
    constexpr auto kReplace = json::Json::error_handler_t::replace; // a cut character
    if (body.is_string() && body.get_ref<const std::string &>().size() > kShown)
        return QString::fromStdString(
                   json::Json(body.get_ref<const std::string &>().substr(0, kShown)).dump(-1, ' ', false, kReplace))
               + "…";
    return QString::fromStdString(body.dump(-1, ' ', false, kReplace));
}

} // namespace

QCoro::Task<std::vector<KivorelDepartmentModel>> kivorelDepartmentData()
{
    auto request = apiGet("TicketActions?action=departmentItems");
    const json::MaybeAnswer answer = co_await std::move(request);
    qDebug().noquote() << "ticket departments " << (answer ? printedForm(answer->body) : QStringLiteral("null"));
    co_return departmentsFromAnswer(answer);
}

} // namespace kivorel
