// The gamma of the board's picture: applied when the frame is taken, the
// vector routine giving the words of the portable one.
#include "platform/host/gamma.h"
#include "platform/host/present.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

uint32_t seed = 17;
uint32_t next() { return seed = seed * 1103515245u + 12345u; }

} // namespace

// Every length up to a few vectors and past them (the masked tail), random
// tables and pixels with any top byte.
TEST(HostGamma, VectorRoutineGivesThePortableWords)
{
    if (!host_gamma_vbmi_available())
        GTEST_SKIP() << "the processor lacks these instructions";
    for (size_t count : {0, 1, 7, 15, 16, 17, 31, 33, 64, 640, 640 * 480 + 5}) {
        uint8_t table[256];
        for (uint8_t &t : table)
            t = (uint8_t)(next() >> 13);
        std::vector<uint32_t> src(count + 1), portable(count + 1, 0x5A5A5A5A), vector(count + 1, 0x5A5A5A5A);
        for (uint32_t &p : src)
            p = next() ^ next() << 7;
        host_gamma_portable(table, src.data(), portable.data(), count);
        host_gamma_vbmi(table, src.data(), vector.data(), count);
        EXPECT_EQ(portable, vector) << count << " pixels";
        EXPECT_EQ(vector[count], 0x5A5A5A5Au) << "written past the end at " << count;
    }
}

// A frame presented with a table is kept as given and shown through the
// table, its top byte cleared; a frame without one is shown as given.
TEST(HostGamma, FrameIsShownThroughItsTable)
{
    uint8_t table[256];
    for (int i = 0; i < 256; i++)
        table[i] = (uint8_t)(255 - i);
    const uint32_t pixels[2 * 3] = {0xFF102030, 0x00FFFFFF, 0xdead, 0x80000000, 0x01020304, 0xdead}; // stride 3
    host_set_output(HOST_SOURCE_BOARD);
    host_present_gamma(HOST_SOURCE_BOARD, pixels, 2, 2, 3, table);
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(host_latest_frame(shown, width, height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(shown, (std::vector<uint32_t>{0x00EFDFCF, 0x00000000, 0x00FFFFFF, 0x00FDFCFB}));
    host_present(HOST_SOURCE_BOARD, pixels, 2, 2, 3);
    ASSERT_TRUE(host_latest_frame(shown, width, height));
    EXPECT_EQ(shown, (std::vector<uint32_t>{0xFF102030, 0x00FFFFFF, 0x80000000, 0x01020304}));
    host_set_output(HOST_SOURCE_DISPLAY);
}
