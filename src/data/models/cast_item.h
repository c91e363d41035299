#pragma once

#include <QMetaType>
#include <QString>

namespace kivorel {

// A {label, value} pair of an option list fixed in the program (or made from a
// service option for a pick sheet).
struct CastItem {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
public:
    QString label;
    QString value;
    friend bool operator==(const CastItem &, const CastItem &) = default;
};

} // namespace kivorel
