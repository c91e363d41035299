/*
 * Holds one question with its answer as a gadget, its members and JSON keys coming from a single
 * field list.
 */
#pragma once

#include "core/json/record.h"

#include <optional>
#include <string>

namespace kivorel {

// A row gives the stored type, the QML type, the member, the JSON key and the reading rule.
#define KIVOREL_FAQ_FIELDS(F, C)                                                                                       \
    F(std::optional<std::string>, QString, question, "question", opt)                                                  \
    F(std::optional<std::string>, QString, answer, "answer", opt)

struct KivorelFaqModel {
    Q_GADGET
    KIVOREL_GADGET(KIVOREL_FAQ_FIELDS)
    static KivorelFaqModel fromJson(const json::Json &j);
};

} // namespace kivorel

KIVOREL_RECORD_FIELDS(kivorel::KivorelFaqModel, KIVOREL_FAQ_FIELDS)
