#pragma once

#include "core/json/json_reader.h"

#include <optional>
#include <string>
#include <vector>

namespace kivorel {

struct Plans {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::string> time;
    std::optional<json::Number> price; // any JSON number, as it came
    std::optional<json::Number> disprice; // 0 when the plan has no reduction
    std::optional<std::string> planTop; // "1" marks the highlighted plan
    std::optional<bool> offer;
    std::optional<std::string> offerPrice;
    std::optional<std::string> offerDate;
    std::optional<bool> enable;

    static Plans fromJson(const json::Json &j);
};

struct Gateways {
    std::optional<std::string> key;
    std::optional<std::string> name;

    static Gateways fromJson(const json::Json &j);
};

struct KivorelPlansModel {
    std::optional<std::string> subscriptionMessage;
    std::optional<std::string> subscriptionDate;
    std::optional<std::string> subscriptionStatus;
    std::optional<std::string> vipMessage; // HTML
    std::optional<std::vector<Plans>> plans; // absent gives no list, not an empty one
    std::optional<std::string> domain;
    std::optional<std::vector<Gateways>> gateways;

    static KivorelPlansModel fromJson(const json::Json &j);
};

} // namespace kivorel
