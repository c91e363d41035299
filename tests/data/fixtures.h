#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>
#include <string>

namespace kivorel::test {

inline nlohmann::json fixture(const std::string &name)
{
    std::ifstream in(std::string(RECORDS_FIXTURES) + "/" + name);
    if (!in)
        throw std::runtime_error("missing fixture " + name);
    return nlohmann::json::parse(in);
}

// The message of the exception E thrown by f, or "" when none was thrown.
template <class E, class F>
std::string errorOf(F &&f)
{
    try {
        f();
    } catch (const E &e) {
        return e.what();
    }
    return {};
}

} // namespace kivorel::test
