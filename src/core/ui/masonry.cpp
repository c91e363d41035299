/*
 * Lays out items in columns by putting each one, in order, into the column with the smallest end.
 * columnEnds() serves both uses: masonryPlace() collects the slots, while Masonry::height() passes
 * no list and takes the largest end.
 */
#include "core/ui/masonry.h"

#include <QVariantMap>
#include <algorithm>

namespace kivorel {

namespace {

QList<qreal> columnEnds(const QList<qreal> &heights, int columns, qreal gap, QList<MasonrySlot> *placed)
{
    QList<qreal> ends(std::max(columns, 1), 0.0);
    // Tracked apart from ends, since a zero-height first item leaves its end at 0 yet the next one
    // still gets the gap.
    QList<bool> used(ends.size(), false);
    for (qreal h : heights) {
        // Ties go to the lower index. With heights 100, 50, 30, two columns and gap 10, the third
        // item lands in column 1 at y 60.
        const auto shortest = std::min_element(ends.cbegin(), ends.cend()) - ends.cbegin();
        const qreal y = used[shortest] ? ends[shortest] + gap : 0.0;
        if (placed)
            placed->append({int(shortest), y});
        ends[shortest] = y + std::max<qreal>(h, 0);
        used[shortest] = true;
    }
    return ends;
}

QList<qreal> toReals(const QVariantList &values)
{
    QList<qreal> out;
    out.reserve(values.size());
    for (const QVariant &v : values)
        out.append(v.toReal());
    return out;
}

} // namespace

QList<MasonrySlot> masonryPlace(const QList<qreal> &heights, int columns, qreal gap)
{
    QList<MasonrySlot> placed;
    placed.reserve(heights.size());
    columnEnds(heights, columns, gap, &placed);
    return placed;
}

QVariantList Masonry::place(const QVariantList &heights, int columns, qreal gap) const
{
    QVariantList out;
    for (const MasonrySlot &s : masonryPlace(toReals(heights), columns, gap))
        out.append(QVariantMap{{"column", s.column}, {"y", s.y}});
    return out;
}

qreal Masonry::height(const QVariantList &heights, int columns, qreal gap) const
{
    const QList<qreal> ends = columnEnds(toReals(heights), columns, gap, nullptr);
    // columnEnds() returns at least one column, so the dereference is valid; with no items the
    // height is 0.
    return *std::max_element(ends.cbegin(), ends.cend());
}

} // namespace kivorel
