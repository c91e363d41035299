/*
 * Checks the column and offset given to each card, and the resulting total height, with a gap of 4
 * throughout.
 */
#include "core/ui/masonry.h"

#include <gtest/gtest.h>

namespace {

using kivorel::MasonrySlot;

struct Case {
    const char *name;
    QList<qreal> heights;
    int columns;
    QList<MasonrySlot> expected;
};

TEST(Masonry, EachCardGoesToTheShortestColumnSoFar)
{
    // Ties go to the leftmost column. In the second row column 1 grows to 10, 24 and 38, still
    // below 100, so it takes every later card.
    const Case cases[] = {
        {"equal cards fill a row from the first column", {10, 10, 10, 10}, 3, {{0, 0}, {1, 0}, {2, 0}, {0, 14}}},
        {"a tall first card sends the next two beside it", {100, 10, 10, 10}, 2, {{0, 0}, {1, 0}, {1, 14}, {1, 28}}},
        {"the shorter column takes the next card", {10, 20, 10}, 2, {{0, 0}, {1, 0}, {0, 14}}},
        {"no column counts as one", {5, 5}, 0, {{0, 0}, {0, 9}}},
        {"no cards", {}, 4, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kivorel::masonryPlace(c.heights, c.columns, 4), c.expected) << c.name;
}

TEST(Masonry, HeightIsTheTallestColumn)
{
    kivorel::Masonry m;
    EXPECT_DOUBLE_EQ(m.height({100, 10, 10, 10}, 2, 4), 100);
    // Column 0 holds two cards: 10 + 4 + 10 = 24, with no gap after the last.
    EXPECT_DOUBLE_EQ(m.height({10, 10, 10}, 2, 4), 24);
    EXPECT_DOUBLE_EQ(m.height({}, 2, 4), 0);
    const QVariantList placed = m.place({10, 10}, 2, 4);
    ASSERT_EQ(placed.size(), 2);
    EXPECT_EQ(placed[1].toMap().value("column").toInt(), 1);
}

} // namespace
