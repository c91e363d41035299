/*
 * Checks that the pool takes an image's memory back with its last copy, lends it to a later image
 * of equal size, and limits how much it keeps and for how long.
 */
#include "core/images/pixel_pool.h"

#include <gtest/gtest.h>

using namespace kivorel;
using namespace std::chrono_literals;

namespace {

TEST(PixelPoolTest, ALetGoImageLendsItsMemoryToTheNextOfTheSameSize)
{
    PixelPool pool;
    const uchar *first = nullptr;
    {
        QImage a = pool.take({300, 450}, QImage::Format_RGB32);
        ASSERT_FALSE(a.isNull());
        a.fill(Qt::red); // writable in place
        first = a.constBits();
        QImage copy = a; // memory comes back only with the last copy
        a = QImage();
        EXPECT_EQ(pool.freeBytes(), 0);
    }
    // Both formats used here take 4 bytes a pixel, so this is 540000 bytes.
    EXPECT_EQ(pool.freeBytes(), 300 * 450 * 4);
    const QImage other = pool.take({200, 100}, QImage::Format_RGB32);
    EXPECT_NE(other.constBits(), first);
    const QImage again = pool.take({300, 450}, QImage::Format_RGB32);
    EXPECT_EQ(again.constBits(), first);
    EXPECT_EQ(again.size(), QSize(300, 450));
    EXPECT_EQ(pool.freeBytes(), 0);
}

TEST(PixelPoolTest, FreeMemoryIsBoundedAndGivenBackWhenIdle)
{
    const qsizetype one = 100 * 100 * 4;
    // Room for two images, kept idle for at most 10 seconds.
    PixelPool pool(one * 2, 10s);
    {
        std::vector<QImage> images;
        // All three must be alive together; taken one after another they would reuse a single
        // block.
        for (int i = 0; i < 3; ++i)
            images.push_back(pool.take({100, 100}, QImage::Format_ARGB32));
    }
    EXPECT_EQ(pool.freeBytes(), one * 2); // the third over the bound was freed at once

    const auto now = PixelPool::Clock::now();
    // trim answers whether free memory is still held; passing the time in avoids a real wait.
    EXPECT_TRUE(pool.trim(now + 5s));
    EXPECT_EQ(pool.freeBytes(), one * 2);
    EXPECT_FALSE(pool.trim(now + 11s));
    EXPECT_EQ(pool.freeBytes(), 0);
}

TEST(PixelPoolTest, NothingToLendForAnEmptySizeOrNoFormat)
{
    PixelPool pool;
    EXPECT_TRUE(pool.take({0, 10}, QImage::Format_RGB32).isNull());
    EXPECT_TRUE(pool.take({10, 10}, QImage::Format_Invalid).isNull());
}

} // namespace
