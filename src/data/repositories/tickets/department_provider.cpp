#include "repositories/tickets/department_provider.h"

#include "json/fetch_error.h"
#include "repositories/api_call.h"

#include <QDebug>

namespace kivorel {

std::vector<KivorelDepartmentModel> departmentsFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer || !answer->body.is_array())
        throw json::FetchError::expectedList();
    return json::readList<KivorelDepartmentModel>(answer->body);
}

QCoro::Task<std::vector<KivorelDepartmentModel>> kivorelDepartmentData()
{
    auto request = apiGet("TicketActions?action=departmentItems");
    const json::MaybeAnswer answer = co_await std::move(request);
    qDebug().noquote() << "ticket departments "
                       << (answer ? QString::fromStdString(answer->body.dump()) : QStringLiteral("null"));
    co_return departmentsFromAnswer(answer);
}

} // namespace kivorel
