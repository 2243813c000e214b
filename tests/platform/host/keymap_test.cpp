#include <gtest/gtest.h>

#include "platform/host/keymap.h"

namespace {

TEST(Keymap, SdlScancodesGiveVirtualKeyScanAndExtendedFlag)
{
    // SDL scancode numbers (SDL_scancode.h).
    struct {
        int sdl;
        uint32_t virtual_key, scan;
        bool extended;
    } rows[] = {
        {4, 0x41, 0x1E, false},    // A
        {29, 0x5A, 0x2C, false},   // Z
        {39, 0x30, 0x0B, false},   // 0
        {40, 0x0D, 0x1C, false},   // Return
        {41, 0x1B, 0x01, false},   // Escape
        {44, 0x20, 0x39, false},   // Space
        {52, 0xDE, 0x28, false},   // apostrophe
        {58, 0x70, 0x3B, false},   // F1
        {68, 0x7A, 0x57, false},   // F11
        {69, 0x7B, 0x58, false},   // F12
        {72, 0x13, 0x45, false},   // Pause
        {74, 0x24, 0x47, true},    // Home
        {82, 0x26, 0x48, true},    // Up
        {83, 0x90, 0x45, true},    // Num Lock
        {84, 0x6F, 0x35, true},    // keypad divide
        {88, 0x0D, 0x1C, true},    // keypad Enter
        {95, 0x67, 0x47, false},   // keypad 7
        {98, 0x60, 0x52, false},   // keypad 0
        {100, 0xE2, 0x56, false},  // the key left of Z on ISO keyboards
        {224, 0x11, 0x1D, false},  // left Ctrl
        {225, 0x10, 0x2A, false},  // left Shift
        {226, 0x12, 0x38, false},  // left Alt
        {228, 0x11, 0x1D, true},   // right Ctrl
        {229, 0x10, 0x36, false},  // right Shift
        {230, 0x12, 0x38, true},   // right Alt
    };
    for (const auto &row : rows) {
        uint32_t virtual_key = 0, scan = 0;
        bool extended = !row.extended;
        ASSERT_TRUE(host_keymap_sdl(row.sdl, &virtual_key, &scan, &extended)) << row.sdl;
        EXPECT_EQ(virtual_key, row.virtual_key) << row.sdl;
        EXPECT_EQ(scan, row.scan) << row.sdl;
        EXPECT_EQ(extended, row.extended) << row.sdl;
    }
    uint32_t virtual_key, scan;
    bool extended;
    EXPECT_FALSE(host_keymap_sdl(0, &virtual_key, &scan, &extended));
    EXPECT_FALSE(host_keymap_sdl(282, &virtual_key, &scan, &extended));  // Sleep
    EXPECT_FALSE(host_keymap_sdl(-1, &virtual_key, &scan, &extended));
}

TEST(Keymap, ScriptScanCodesFindTheirVirtualKeys)
{
    uint32_t virtual_key = 0;
    ASSERT_TRUE(host_keymap_scan(0x1D, true, &virtual_key));
    EXPECT_EQ(virtual_key, 0x11u);
    ASSERT_TRUE(host_keymap_scan(0x4F, false, &virtual_key));
    EXPECT_EQ(virtual_key, 0x61u);  // keypad 1
    ASSERT_TRUE(host_keymap_scan(0x4F, true, &virtual_key));
    EXPECT_EQ(virtual_key, 0x23u);  // End
    EXPECT_FALSE(host_keymap_scan(0x7F, false, &virtual_key));
    EXPECT_EQ(host_key_data(0x1D, true), 0x011D0000u);
    EXPECT_EQ(host_key_data(0x1E, false), 0x001E0000u);
}

} // namespace
