#pragma once

#include "core/json/api_answer.h"
#include "core/state/provider.h"
#include "data/models/kivorel_department_model.h"

#include <qcoro/qcorotask.h>

#include <vector>

namespace kivorel {

// No answer or a body that is not a list throws "Expected a list".
std::vector<KivorelDepartmentModel> departmentsFromAnswer(const json::MaybeAnswer &answer);
// GET "TicketActions?action=departmentItems".
QCoro::Task<std::vector<KivorelDepartmentModel>> kivorelDepartmentData();

// Fetched when the new-ticket dialog first watches it; kept for the run.
inline const state::FutureProvider<std::vector<KivorelDepartmentModel>>
    kivorelDepartmentDataProvider{{.name = "kivorelDepartmentDataProvider"}, &kivorelDepartmentData};

} // namespace kivorel
