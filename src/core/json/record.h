#pragma once

// A record declared once. Its field list is a macro of rows, in reading order:
//
//   #define KIVOREL_FAQ_FIELDS(F, C)
//       F(std::optional<std::string>, QString, question, "question", opt)
//       F(std::optional<std::string>, QString, answer, "answer", opt)
//
//   F(storage type, type QML reads, member, JSON key, rule[, default value])
//   C(an entry of the reader that keeps no member, e.g. check<R>("part", Kind::Text))
//
// The rule names how the key is read: opt, req, readOnly (read, never written) or a
// record's own custom(...) maker. From the list:
//
//   struct KivorelFaqModel {
//       Q_GADGET
//       KIVOREL_GADGET(KIVOREL_FAQ_FIELDS)   // Q_PROPERTYs, their getters, the members
//   };
//   KIVOREL_RECORD_FIELDS(kivorel::KivorelFaqModel, KIVOREL_FAQ_FIELDS)   // the strict reader/writer
//
// A record QML never reads takes KIVOREL_RECORD_MEMBERS instead of KIVOREL_GADGET.
// Members keep the reader's storage types (no conversion while an answer is read);
// QML gets them converted when it reads a property (record::toQml below).

#include "core/json/json_reader.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#define KIVOREL_RECORD_NONE(...)
#define KIVOREL_RECORD_MEMBER(S, Q, name, key, rule, ...) S name{__VA_ARGS__};
#define KIVOREL_RECORD_PROPERTY(S, Q, name, key, rule, ...) Q_PROPERTY(Q name READ qml_##name)
#define KIVOREL_RECORD_GETTER(S, Q, name, key, rule, ...)                                                              \
    Q qml_##name() const { return ::kivorel::record::toQml<Q>(name); }
#define KIVOREL_RECORD_FIELD(S, Q, name, key, rule, ...) rule(key, &R::name),
#define KIVOREL_RECORD_ENTRY(...) __VA_ARGS__,

// The plain members of a record.
#define KIVOREL_RECORD_MEMBERS(LIST) LIST(KIVOREL_RECORD_MEMBER, KIVOREL_RECORD_NONE)

// Inside a Q_GADGET: one read-only property per member, named as the member.
#define KIVOREL_GADGET(LIST)                                                                                           \
    LIST(KIVOREL_RECORD_PROPERTY, KIVOREL_RECORD_NONE)                                                                 \
public:                                                                                                                \
    LIST(KIVOREL_RECORD_GETTER, KIVOREL_RECORD_NONE)                                                                   \
    KIVOREL_RECORD_MEMBERS(LIST)

// The reader's field list of T; at namespace scope enclosing kivorel::json (global or kivorel).
#define KIVOREL_RECORD_FIELDS(T, LIST)                                                                                 \
    template <>                                                                                                        \
    struct kivorel::json::Fields<T> {                                                                                  \
        using R = T;                                                                                                   \
        static constexpr auto list = std::tuple{LIST(KIVOREL_RECORD_FIELD, KIVOREL_RECORD_ENTRY)};                     \
    };

// The reading (and writing) entries a record declares: static T fromJson(const json::Json &)
// and json::Json toJson() const. At global scope.
#define KIVOREL_RECORD_READ(T)                                                                                         \
    T T::fromJson(const ::kivorel::json::Json &j) { return ::kivorel::json::read<T>(j); }
#define KIVOREL_RECORD_READ_WRITE(T)                                                                                   \
    KIVOREL_RECORD_READ(T)                                                                                             \
    ::kivorel::json::Json T::toJson() const { return ::kivorel::json::write(*this); }

namespace kivorel::json {

// A key read like req/opt but never written back.
template <class R, class M>
constexpr Field<R, M> readOnly(const char *key, M R::*member)
{
    return {key, member, false, false};
}

// A text kept as the text form of whatever value came (1 -> "1"), written back as text.
inline Json writeText(const std::string &text) { return text; }
template <class R>
constexpr Custom<R, std::string> textForm(const char *key, std::string R::*member)
{
    return custom(key, member, &readTextForm, &writeText);
}

// A key whose value is read by `reader` (which may fail) but kept nowhere.
template <class R>
struct Probe {
    const char *key;
    void (*reader)(const Json &value, const Path &where);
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
        reader(*it, here);
    }
    void write(const R &, Json &) const { }
};

template <class R>
constexpr Probe<R> probeReq(const char *key, void (*reader)(const Json &, const Path &))
{
    return {key, reader, true};
}

} // namespace kivorel::json

namespace kivorel::record {

template <class T>
concept Gadget = requires
{
    T::staticMetaObject;
};

template <class T>
struct IsVector : std::false_type {
};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
};

// A JSON value as QML reads it (objects become maps with the JSON keys).
QVariant toVariant(const json::Json &value);
// A kept JSON value: null gives no value, a string its text, anything else its JSON text.
QVariant anyToQml(const json::Json &value);
// A number in its integer form when it is whole: 1234567 and 1234567.0 both give "1234567".
QString numberText(const json::Number &number);
// A gadget's properties, nested gadgets and lists of them as maps too.
QVariantMap toMap(const QMetaObject &meta, const void *gadget);
template <Gadget T>
QVariantMap toMap(const T &gadget)
{
    return toMap(T::staticMetaObject, &gadget);
}
// A gadget's properties as they read, nested gadgets left as they are.
QVariantMap shallowMap(const QMetaObject &meta, const void *gadget);

template <class Q, class S>
Q toQml(const S &v);

template <class S>
QVariant toQmlValue(const S &v)
{
    if constexpr (Gadget<S>)
        return QVariant::fromValue(v);
    else if constexpr (std::is_same_v<S, std::vector<std::string>>)
        return QVariant(toQml<QStringList>(v));
    else if constexpr (IsVector<S>::value)
        return toQml<QVariantList>(v);
    else if constexpr (json::Record<S>)
        return toVariant(json::write(v));
    else
        return toQml<QVariant>(v);
}

// The conversions a field list may ask for, by storage type and the type QML reads.
template <class Q, class S>
Q toQml(const S &v)
{
    if constexpr (std::is_same_v<S, std::string>) {
        static_assert(std::is_same_v<Q, QString>);
        return QString::fromStdString(v);
    } else if constexpr (std::is_same_v<S, std::optional<std::string>>) {
        if constexpr (std::is_same_v<Q, QString>)
            return v ? QString::fromStdString(*v) : QString();
        else
            return v ? QVariant(QString::fromStdString(*v)) : QVariant();
    } else if constexpr (std::is_same_v<S, std::optional<QString>>) {
        return v ? *v : Q();
    } else if constexpr (std::is_same_v<S, std::optional<json::Number>>) {
        static_assert(std::is_same_v<Q, QString>);
        return v ? numberText(*v) : QString();
    } else if constexpr (std::is_same_v<S, std::int64_t>) {
        return Q(qlonglong(v));
    } else if constexpr (std::is_same_v<S, std::optional<std::int64_t>>) {
        static_assert(std::is_same_v<Q, QVariant>);
        return v ? QVariant(qlonglong(*v)) : QVariant();
    } else if constexpr (std::is_same_v<S, std::optional<bool>>) {
        static_assert(std::is_same_v<Q, QVariant>);
        return v ? QVariant(*v) : QVariant();
    } else if constexpr (std::is_same_v<S, json::Json>) {
        static_assert(std::is_same_v<Q, QVariant>);
        return anyToQml(v);
    } else if constexpr (std::is_same_v<S, std::vector<std::string>>) {
        static_assert(std::is_same_v<Q, QStringList>);
        QStringList out;
        out.reserve(qsizetype(v.size()));
        for (const auto &t : v)
            out.push_back(QString::fromStdString(t));
        return out;
    } else if constexpr (IsVector<S>::value) {
        static_assert(std::is_same_v<Q, QVariantList>);
        QVariantList out;
        out.reserve(qsizetype(v.size()));
        for (const auto &e : v)
            out.push_back(toQmlValue(e));
        return out;
    } else if constexpr (json::IsOptional<S>::value) {
        static_assert(std::is_same_v<Q, QVariant>);
        return v ? toQmlValue(*v) : QVariant();
    } else if constexpr (Gadget<S> && std::is_same_v<Q, QVariantMap>) {
        return shallowMap(S::staticMetaObject, &v);
    } else {
        static_assert(sizeof(S) == 0, "no QML form for this member type");
    }
}

} // namespace kivorel::record
