/*
 * Backs the strict reader's templates with the parts that need no member type: error texts, the
 * row limit and the tolerant parsers. While an answer is read, each level links a Path on the
 * stack to its parent. When a check fails, the innermost link goes to one of the fail functions,
 * which spells out the chain and throws ReadError, ending the whole read. Nothing here keeps state
 * between calls.
 */
#include "core/json/json_reader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kivorel::json {

double Number::toDouble() const
{
    return std::visit([](auto x) { return static_cast<double>(x); }, value);
}

std::string Number::text() const
{
    return Json(std::visit([](auto x) { return Json(x); }, value)).dump();
}

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return "text";
    case Kind::Whole:
        return "whole number";
    case Kind::Real:
        return "number";
    case Kind::Truth:
        return "truth value";
    case Kind::Object:
        return "object";
    case Kind::List:
        return "list";
    case Kind::Any:
        return "any value";
    }
    return "?";
}

// Tells fractions from whole numbers by how the value is stored, so 7.0 met where a whole number
// is expected is reported as a "fractional number".
const char *kindOf(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "object";
    case Json::value_t::array:
        return "list";
    case Json::value_t::string:
        return "text";
    case Json::value_t::boolean:
        return "truth value";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "whole number";
    case Json::value_t::number_float:
        return "fractional number";
    default:
        return "other value";
    }
}

std::string describe(const Path &where)
{
    // The links point from the value up to the root, so they are collected first and then walked
    // backwards. Root, key "data", index 2, key "image" comes out as "data[2].image".
    std::vector<const Path *> chain;
    for (const Path *p = &where; p; p = p->parent)
        chain.push_back(p);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Path *p = *it;
        if (!p->parent)
            continue; // the root
        if (p->key) {
            if (!out.empty())
                out += '.';
            out += p->key;
        } else {
            out += '[' + std::to_string(p->index) + ']';
        }
    }
    // Only the root was in the chain: the answer itself is the wrong value.
    return out.empty() ? std::string("(answer)") : out;
}

void failKind(const Path &where, Kind expected, const Json &found)
{
    throw ReadError("Wrong kind at " + describe(where) + ": expected " + kindName(expected) + ", found "
                    + kindOf(found));
}

void failMissing(const Path &where) { throw ReadError("Missing required key " + describe(where)); }

void failWith(const Path &where, std::string_view what)
{
    throw ReadError("Bad value at " + describe(where) + ": " + std::string(what));
}

// Exactly 1000 rows pass, 1001 fail. A value that is not an array is let through, as readValue,
// which Field::read calls next, reports its kind.
void checkRows(const Json &list, const Path &where)
{
    if (list.is_array() && list.size() > kMaxListRows)
        throw ReadError("Too many rows at " + describe(where) + ": more than " + std::to_string(kMaxListRows));
}

std::string textForm(const Json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    return value.dump();
}

// On failure `out` keeps the elements read so far, so it must not be used after a ReadError.
void readTextsNullAsEmpty(const Json &value, std::vector<std::string> &out, const Path &where)
{
    if (!value.is_array())
        failKind(where, Kind::List, value);
    out.clear();
    out.reserve(value.size());
    std::size_t i = 0;
    for (const auto &element : value) {
        if (element.is_null())
            out.emplace_back();
        else if (element.is_string())
            out.push_back(element.get<std::string>());
        else
            failKind(Path{&where, nullptr, i}, Kind::Text, element);
        // Nulls count too, so the index in an error matches the element's place in the answer.
        ++i;
    }
}

// The path goes unused, but Custom::reader needs this signature. Null doesn't get here through
// Custom::read, which leaves the member at its default.
void readTextForm(const Json &value, std::string &out, const Path &) { out = textForm(value); }

void readOptionalTextForm(const Json &value, std::optional<std::string> &out, const Path &) { out = textForm(value); }

std::optional<Number> tolerantNumber(const Json &value)
{
    if (value.is_number_float())
        return Number{value.get<double>()};
    // Must come before the is_number_integer test, which is true for unsigned values as well. Past
    // the int64 maximum the number becomes a double, losing exact digits rather than wrapping to a
    // negative.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Number{static_cast<double>(u)};
        return Number{static_cast<std::int64_t>(u)};
    }
    if (value.is_number_integer())
        return Number{value.get<std::int64_t>()};
    if (!value.is_string())
        return std::nullopt;

    // Surrounding spaces and a leading sign are accepted; nothing else may trail.
    std::string_view s = *value.get_ptr<const std::string *>();
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;

    std::int64_t whole = 0;
    // The whole text must be used up: for "12.5" this stops at the point with 12, and the text
    // goes on to the double parse below. Digits too large for int64 go there as well.
    auto [wp, wec] = std::from_chars(s.data(), s.data() + s.size(), whole);
    if (wec == std::errc() && wp == s.data() + s.size())
        return Number{whole};

    double real = 0;
    auto [rp, rec] = std::from_chars(s.data(), s.data() + s.size(), real);
    // from_chars also reads "inf" and "nan", which isfinite turns away; "1e400" is already out of
    // range and gives no value.
    if (rec == std::errc() && rp == s.data() + s.size() && std::isfinite(real))
        return Number{real};
    return std::nullopt;
}

} // namespace kivorel::json
