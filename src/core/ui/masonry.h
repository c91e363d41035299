#pragma once

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivorel {

// Where one card of a masonry grid goes.
struct MasonrySlot {
    int column = 0;
    qreal y = 0;
    bool operator==(const MasonrySlot &) const = default;
};

// Places cards in order, each into the column that is shortest so far (the first of equals,
// so a row of equal cards fills from the first column). `gap` stands between cards of one
// column. Fewer than one column counts as one.
QList<MasonrySlot> masonryPlace(const QList<qreal> &heights, int columns, qreal gap);

// The placement for QML grids: `place` answers one {column, y} map per height.
class Masonry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QVariantList place(const QVariantList &heights, int columns, qreal gap) const;
    // The height of the tallest column after `place`.
    Q_INVOKABLE qreal height(const QVariantList &heights, int columns, qreal gap) const;
};

} // namespace kivorel
