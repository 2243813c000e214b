// The gamma of the board's picture: applied when the frame is taken, the
// vector routine giving the words of the portable one.
#include "platform/host/gamma.h"
#include "platform/host/present.h"
#include "platform/host/runhash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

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

namespace {

// The run hash after the given presents, hashed from the start in a child
// process of its own.
uint64_t fresh_hash_after(const std::function<void()> &presents)
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
        run_hash_enable();
        presents();
        uint64_t value = run_hash_value();
        _exit(write(fds[1], &value, sizeof value) == (ssize_t)sizeof value ? 0 : 1);
    }
    uint64_t value = 0;
    EXPECT_EQ(read(fds[0], &value, sizeof value), (ssize_t)sizeof value);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    close(fds[1]);
    return value;
}

} // namespace

// A run hash takes the board's frame as shown: through its table.
TEST(HostGamma, RunHashTakesTheFrameAsShown)
{
    uint8_t table[256];
    for (int i = 0; i < 256; i++)
        table[i] = (uint8_t)(i * 3 / 4);
    const uint32_t raw[2 * 3] = {0xFF102030, 0x00FFFFFF, 0xdead, 0x80000000, 0x01020304, 0xdead}; // stride 3
    uint32_t shown[4];
    for (int i = 0, k = 0; i < 6; i++)
        if (raw[i] != 0xdead)
            host_gamma_portable(table, &raw[i], &shown[k++], 1);
    uint64_t through_table =
        fresh_hash_after([&] { host_present_gamma(HOST_SOURCE_BOARD, raw, 2, 2, 3, table); });
    uint64_t as_shown = fresh_hash_after([&] { host_present(HOST_SOURCE_BOARD, shown, 2, 2, 2); });
    uint64_t raw_hash = fresh_hash_after([&] { host_present(HOST_SOURCE_BOARD, raw, 2, 2, 3); });
    EXPECT_EQ(through_table, as_shown);
    EXPECT_NE(through_table, raw_hash);
}

// A frame filled in a staged room shows and hashes as the same frame
// presented at once; the room shows nothing until committed, a refused size
// hands out no room, and a commit without a room keeps the frame shown.
TEST(HostGamma, AStagedFrameIsTheFramePresentedAtOnce)
{
    uint8_t table[256];
    for (int i = 0; i < 256; i++)
        table[i] = (uint8_t)(255 - i);
    const uint32_t pixels[4] = {0xFF102030, 0x00FFFFFF, 0x80000000, 0x01020304};
    host_set_output(HOST_SOURCE_BOARD);
    host_present(HOST_SOURCE_BOARD, pixels, 1, 1, 1);
    uint32_t *room = host_present_stage(HOST_SOURCE_BOARD, 2, 2);
    ASSERT_NE(room, nullptr);
    std::copy(pixels, pixels + 4, room);
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(host_latest_frame(shown, width, height));
    EXPECT_EQ(width, 1) << "a staged frame showed before its commit";
    host_present_commit(HOST_SOURCE_BOARD, table);
    ASSERT_TRUE(host_latest_frame(shown, width, height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(shown, (std::vector<uint32_t>{0x00EFDFCF, 0x00000000, 0x00FFFFFF, 0x00FDFCFB}));
    // Committed once: a second commit has no room to keep.
    host_present_commit(HOST_SOURCE_BOARD, nullptr);
    ASSERT_TRUE(host_latest_frame(shown, width, height));
    EXPECT_EQ(shown[0], 0x00EFDFCFu);
    for (auto size : {std::pair<int, int>{0, 2}, {2, 0}, {4097, 1}, {1, 4097}, {-1, 2}})
        EXPECT_EQ(host_present_stage(HOST_SOURCE_BOARD, size.first, size.second), nullptr)
            << size.first << " x " << size.second;
    EXPECT_EQ(host_present_stage(7, 2, 2), nullptr);

    uint64_t staged = fresh_hash_after([&] {
        uint32_t *r = host_present_stage(HOST_SOURCE_BOARD, 2, 2);
        std::copy(pixels, pixels + 4, r);
        host_present_commit(HOST_SOURCE_BOARD, table);
    });
    uint64_t at_once = fresh_hash_after([&] { host_present_gamma(HOST_SOURCE_BOARD, pixels, 2, 2, 2, table); });
    EXPECT_EQ(staged, at_once);
    host_set_output(HOST_SOURCE_DISPLAY);
}
