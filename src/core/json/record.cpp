/*
 * Turns JSON values and gadgets into the variants and texts QML reads. The toQml templates in the
 * header call in here when a property is read: kept JSON goes through anyToQml, optional numbers
 * through numberText, and gadgets wanted as maps through shallowMap. toMap goes further and calls
 * itself through deep, until nested gadgets and lists of them are maps as well.
 */
#include "core/json/record.h"

#include <QMetaProperty>

#include <cmath>
#include <cstdio>

namespace kivorel::record {

QVariant toVariant(const json::Json &v)
{
    switch (v.type()) {
    case json::Json::value_t::string:
        return QString::fromStdString(v.get<std::string>());
    case json::Json::value_t::boolean:
        return v.get<bool>();
    case json::Json::value_t::number_integer:
        return qlonglong(v.get<std::int64_t>());
    // Parsed whole numbers without a minus sign are stored as unsigned, so a plain 5 arrives here
    // and not in the case above.
    case json::Json::value_t::number_unsigned:
        return qulonglong(v.get<std::uint64_t>());
    case json::Json::value_t::number_float:
        return v.get<double>();
    case json::Json::value_t::array: {
        QVariantList out;
        for (const auto &e : v)
            out.push_back(toVariant(e));
        return out;
    }
    case json::Json::value_t::object: {
        QVariantMap out;
        for (auto it = v.begin(); it != v.end(); ++it)
            out.insert(QString::fromStdString(it.key()), toVariant(it.value()));
        return out;
    }
    // Null ends up here and gives an invalid QVariant.
    default:
        return {};
    }
}

QVariant anyToQml(const json::Json &any)
{
    if (any.is_null())
        return {};
    // Strings are handled before dump(), which would put quotes and escapes around the text.
    if (any.is_string())
        return QString::fromStdString(any.get<std::string>());
    return QVariant::fromValue(QString::fromStdString(any.dump()));
}

QString numberText(const json::Number &number)
{
    if (number.isInteger())
        return QString::number(std::get<std::int64_t>(number.value));
    const double d = std::get<double>(number.value);
    // Below 9.0e15 a double holds whole numbers exactly, and the digits fit the buffer easily.
    // 1234567.0 prints as "1234567" here, while text() would give "1234567.0"; 12.5 fails the
    // trunc test and goes to text().
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return QString::fromLatin1(buf);
    }
    return QString::fromStdString(number.text());
}

namespace {
QVariant deep(const QVariant &value)
{
    // A meta-object alone is not enough, as pointers to QObjects have one too; the flag makes sure
    // constData() points at a gadget.
    if (const QMetaObject *meta = value.metaType().metaObject();
        meta && (value.metaType().flags() & QMetaType::IsGadget))
        return toMap(*meta, value.constData());
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        QVariantList out;
        const auto list = value.toList();
        out.reserve(list.size());
        for (const auto &e : list)
            out.push_back(deep(e));
        return out;
    }
    return value;
}
} // namespace

QVariantMap toMap(const QMetaObject &meta, const void *gadget)
{
    QVariantMap out;
    // Starting at propertyOffset() leaves out properties inherited from a base gadget. `gadget`
    // must point to an instance of the class `meta` describes.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        out.insert(QString::fromLatin1(p.name()), deep(p.readOnGadget(gadget)));
    }
    return out;
}

QVariantMap shallowMap(const QMetaObject &meta, const void *gadget)
{
    QVariantMap out;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        out.insert(QString::fromLatin1(p.name()), p.readOnGadget(gadget));
    }
    return out;
}

} // namespace kivorel::record
