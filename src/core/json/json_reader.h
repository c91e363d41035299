#pragma once

// Strict reading of the service's JSON answers into plain records.
//
// A record declares its keys once, as a field list in reading order:
//
//   template <> struct json::Fields<Cast> {
//       static constexpr auto list = std::tuple{
//           json::opt("image", &Cast::image),
//           json::req("term_id", &Cast::termId),
//       };
//   };
//
// and json::read<Cast>(value) / json::write(record) do the rest. The member's C++ type
// decides the JSON kind it accepts:
//   std::string -> string, std::int64_t -> integer (7.0 is not a whole number),
//   bool -> true/false, double -> any number, json::Number -> any number as it came,
//   json::Json -> anything, std::vector<E> -> array of E, a record -> object,
//   std::optional<T> -> T or no value.
// An absent key or null leaves the member as constructed (its default); a present value
// of another kind fails the whole read with ReadError. Texts of errors name keys and
// kinds only, never values, so a URL or token of an answer never reaches a message.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace kivorel::json {

using Json = nlohmann::json;

// The whole read failed: a value of the wrong kind, a missing required key, too deep.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most rows a list of the service may hold: its pages ask for 100 at most, and
// what a reader holds stays small and quick to read whatever the service sends.
inline constexpr std::size_t kMaxListRows = 1000;

enum class Kind { Text, Whole, Real, Truth, Object, List, Any };

// A number kept as it came: integer or fraction.
struct Number {
    std::variant<std::int64_t, double> value{std::int64_t{0}};

    bool isInteger() const { return std::holds_alternative<std::int64_t>(value); }
    double toDouble() const;
    std::string text() const;
    friend bool operator==(const Number &, const Number &) = default;
};

// Where in the answer a value sits; a chain on the stack, used only to name errors.
struct Path {
    const Path *parent = nullptr;
    const char *key = nullptr;
    std::size_t index = 0;
};

[[noreturn]] void failKind(const Path &where, Kind expected, const Json &found);
[[noreturn]] void failMissing(const Path &where);
[[noreturn]] void failWith(const Path &where, std::string_view what);
std::string describe(const Path &where);
// Fails with ReadError when `list` holds more than kMaxListRows values.
void checkRows(const Json &list, const Path &where);
const char *kindName(Kind kind);
const char *kindOf(const Json &value);

// The text form of any value: a string as is, numbers and booleans as JSON writes them
// (1 -> "1", 12.5 -> "12.5", true -> "true").
std::string textForm(const Json &value);

template <class T>
struct Fields {
}; // specialised by every record

template <class T>
concept Record = requires
{
    Fields<T>::list;
};

template <class T>
struct IsVector : std::false_type {
};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
};
template <class T>
struct IsOptional : std::false_type {
};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
};

// Reads a present, non-null value. Src is `const Json` (copies texts) or `Json` (moves them).
template <class T, class Src>
void readValue(Src &v, T &out, const Path &where);

template <class R, class Src>
void readFields(Src &object, R &out, const Path &where)
{
    std::apply([&](const auto &...field) { (field.read(object, out, where), ...); }, Fields<R>::list);
}

template <class T, class Src>
void readValue(Src &v, T &out, const Path &where)
{
    if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string())
            failKind(where, Kind::Text, v);
        if constexpr (std::is_const_v<Src>)
            out = *v.template get_ptr<const std::string *>();
        else
            out = std::move(*v.template get_ptr<std::string *>());
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        if (v.is_number_unsigned()) {
            const auto u = *v.template get_ptr<const Json::number_unsigned_t *>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                failWith(where, "whole number out of range");
            out = static_cast<std::int64_t>(u);
        } else if (v.is_number_integer()) {
            out = *v.template get_ptr<const Json::number_integer_t *>();
        } else {
            failKind(where, Kind::Whole, v);
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean())
            failKind(where, Kind::Truth, v);
        out = *v.template get_ptr<const Json::boolean_t *>();
    } else if constexpr (std::is_same_v<T, double>) {
        if (!v.is_number())
            failKind(where, Kind::Real, v);
        out = v.template get<double>();
    } else if constexpr (std::is_same_v<T, Number>) {
        if (v.is_number_float())
            out.value = *v.template get_ptr<const Json::number_float_t *>();
        else if (v.is_number())
            readValue(v, out.value.template emplace<std::int64_t>(), where);
        else
            failKind(where, Kind::Real, v);
    } else if constexpr (std::is_same_v<T, Json>) {
        if constexpr (std::is_const_v<Src>)
            out = v;
        else
            out = std::move(v);
    } else if constexpr (IsOptional<T>::value) {
        readValue(v, out.emplace(), where);
    } else if constexpr (IsVector<T>::value) {
        if (!v.is_array())
            failKind(where, Kind::List, v);
        out.clear();
        out.resize(v.size());
        std::size_t i = 0;
        for (auto &element : v) {
            const Path here{&where, nullptr, i};
            readValue(element, out[i], here);
            ++i;
        }
    } else if constexpr (Record<T>) {
        if (!v.is_object())
            failKind(where, Kind::Object, v);
        readFields(v, out, where);
    } else {
        static_assert(sizeof(T) == 0, "no JSON reading for this member type");
    }
}

template <class T>
Json writeValue(const T &v)
{
    if constexpr (std::is_same_v<T, Number>)
        return std::visit([](auto x) { return Json(x); }, v.value);
    else if constexpr (IsOptional<T>::value)
        return v ? writeValue(*v) : Json(nullptr);
    else if constexpr (IsVector<T>::value) {
        Json a = Json::array();
        for (const auto &e : v)
            a.push_back(writeValue(e));
        return a;
    } else if constexpr (Record<T>) {
        Json o = Json::object();
        std::apply([&](const auto &...field) { (field.write(v, o), ...); }, Fields<T>::list);
        return o;
    } else
        return Json(v);
}

// One key kept in a member. `required`: absent or null fails. `written`: the writer emits it.
template <class R, class M>
struct Field {
    const char *key;
    M R::*member;
    bool required = false;
    bool written = true;
    bool rows = false; // a list of the service's rows: bounded by kMaxListRows

    constexpr Field readOnly() const { return {key, member, required, false, rows}; }

    template <class Src>
    void read(Src &object, R &out, const Path &where) const
    {
        const auto it = object.find(key);
        const Path here{&where, key};
        if (it == object.end() || it->is_null()) {
            if (required)
                failMissing(here);
            return;
        }
        if (rows)
            checkRows(*it, here);
        readValue(*it, out.*member, here);
    }

    void write(const R &in, Json &object) const
    {
        if (written)
            object[key] = writeValue(in.*member);
    }
};

// A key whose kind is checked but whose value is not kept.
template <class R>
struct Check {
    const char *key;
    Kind kind;
    bool required = false;

    template <class Src>
    void read(Src &object, R &, const Path &where) const
    {
        const auto it = object.find(key);
        const Path here{&where, key};
        if (it == object.end() || it->is_null()) {
            if (required)
                failMissing(here);
            return;
        }
        const Json &v = *it;
        const bool ok = kind == Kind::Text     ? v.is_string()
                        : kind == Kind::Whole  ? v.is_number_integer()
                        : kind == Kind::Real   ? v.is_number()
                        : kind == Kind::Truth  ? v.is_boolean()
                        : kind == Kind::Object ? v.is_object()
                        : kind == Kind::List   ? v.is_array()
                                               : true;
        if (!ok)
            failKind(here, kind, v);
    }
    void write(const R &, Json &) const { }
};

// A key with its own reading rule (a tolerant parser a record names). `reader` gets the
// value when present and not null; `writer` turns the member back into JSON.
template <class R, class M>
struct Custom {
    const char *key;
    M R::*member;
    void (*reader)(const Json &value, M &out, const Path &where);
    Json (*writer)(const M &in) = nullptr;
    bool required = false;

    template <class Src>
    void read(Src &object, R &out, const Path &where) const
    {
        const auto it = object.find(key);
        const Path here{&where, key};
        if (it == object.end() || it->is_null()) {
            if (required)
                failMissing(here);
            return;
        }
        reader(*it, out.*member, here);
    }
    void write(const R &in, Json &object) const
    {
        if (writer)
            object[key] = writer(in.*member);
    }
};

template <class R, class M>
constexpr Field<R, M> opt(const char *key, M R::*member)
{
    return {key, member, false, true};
}
template <class R, class M>
constexpr Field<R, M> req(const char *key, M R::*member)
{
    return {key, member, true, true};
}
// A list of rows, bounded by kMaxListRows.
template <class R, class M>
constexpr Field<R, M> optRows(const char *key, M R::*member)
{
    return {key, member, false, true, true};
}
template <class R, class M>
constexpr Field<R, M> reqRows(const char *key, M R::*member)
{
    return {key, member, true, true, true};
}
template <class R>
constexpr Check<R> check(const char *key, Kind kind)
{
    return {key, kind, false};
}
template <class R>
constexpr Check<R> checkReq(const char *key, Kind kind)
{
    return {key, kind, true};
}
template <class R, class M>
constexpr Custom<R, M> custom(const char *key, M R::*member, void (*reader)(const Json &, M &, const Path &),
                              Json (*writer)(const M &) = nullptr)
{
    return {key, member, reader, writer, false};
}

// Reads a whole record from a JSON object; throws ReadError. The rvalue form moves the
// answer's texts into the record instead of copying them.
template <Record R>
R read(const Json &value)
{
    R out{};
    readValue(value, out, Path{});
    return out;
}
template <Record R>
R read(Json &&value)
{
    R out{};
    readValue(value, out, Path{});
    return out;
}

template <Record R>
Json write(const R &record)
{
    return writeValue(record);
}

// A list of records from a JSON array: every element must be an object.
template <Record R>
std::vector<R> readList(const Json &value)
{
    std::vector<R> out;
    readValue(value, out, Path{});
    return out;
}

// Shared tolerant parsers.
// A text list in which a null element reads as the empty text.
void readTextsNullAsEmpty(const Json &value, std::vector<std::string> &out, const Path &where);
// Any value stored as its text form.
void readTextForm(const Json &value, std::string &out, const Path &where);
void readOptionalTextForm(const Json &value, std::optional<std::string> &out, const Path &where);
// A number from a JSON number or from a string holding one ("1500", "12.5", " -3 ", "1e3");
// anything else gives no value.
std::optional<Number> tolerantNumber(const Json &value);

} // namespace kivorel::json
