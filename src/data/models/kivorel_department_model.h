#pragma once

#include "core/json/record.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kivorel {

// One department a new ticket can be filed under; "value" is its id.
#define KIVOREL_DEPARTMENT_FIELDS(F, C)                                                                                \
    F(std::optional<std::string>, QString, label, "label", opt)                                                        \
    F(std::optional<std::int64_t>, QVariant, value, "value", opt)

struct KivorelDepartmentModel {
    KIVOREL_RECORD_MEMBERS(KIVOREL_DEPARTMENT_FIELDS)
    static KivorelDepartmentModel fromJson(const json::Json &j);
};

} // namespace kivorel

KIVOREL_RECORD_FIELDS(kivorel::KivorelDepartmentModel, KIVOREL_DEPARTMENT_FIELDS)
