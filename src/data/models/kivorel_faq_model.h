#pragma once

#include "json/json_reader.h"

#include <optional>
#include <string>

namespace kivorel {

struct KivorelFaqModel {
    std::optional<std::string> question;
    std::optional<std::string> answer;

    static KivorelFaqModel fromJson(const json::Json &j);
};

} // namespace kivorel
