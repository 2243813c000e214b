/*
 * Tests vesa_window_setup, which takes a mode's window attributes, granularity, window size and
 * row length, chooses the read and write windows, and builds per-row tables of bank and offset
 * within the bank. Combinations it cannot use end the process with exit code 10 and a message
 * naming the module.
 */
#include <gtest/gtest.h>

#include "library/debug/fatal.h"
#include "library/graphics/drivers/vesabios.h"

TEST(VesaWindows, BankTableAndWindowChoice)
{
    const vesa_mode_info mode = {0x1, 0x7, 64, 64, 640, 480};
    vesa_window_setup(&mode);
    EXPECT_EQ(vesa_read_window, 1);
    EXPECT_EQ(vesa_write_window, 1);
    // 65536 / 640 = 102.4: row 102 starts in bank 0, row 103 in bank 1.
    EXPECT_EQ(vesa_bank_of_row[102], 0);
    EXPECT_EQ(vesa_bank_of_row[103], 1);
    EXPECT_EQ(vesa_offset_of_row[103], 103 * 640 - 65536);
    EXPECT_EQ(vesa_present(), 0);
    // With the windows set up, a bank switch reports 1.
    EXPECT_EQ(vesa_bank_switch(3), 1);
    EXPECT_EQ(vesa_spare(), 0);
}

TEST(VesaWindowsDeath, BadWindowsAreFatal)
{
    debug_init();
    const char *const where = " \\(\\\\library\\\\graphics\\\\drivers\\\\vesabios:";
    const vesa_mode_info odd_size = {7, 7, 24, 64, 640, 480};
    EXPECT_EXIT(vesa_window_setup(&odd_size), testing::ExitedWithCode(10),
                std::string("FATAL \\*\\*\\* VESA ERROR - gran=24, size=64") + where);
    const vesa_mode_info no_read = {5, 1, 64, 64, 640, 480};
    EXPECT_EXIT(vesa_window_setup(&no_read), testing::ExitedWithCode(10),
                std::string("FATAL \\*\\*\\* Cannot determine VESA read window\\.") + where);
    const vesa_mode_info no_write = {3, 0, 64, 64, 640, 480};
    EXPECT_EXIT(vesa_window_setup(&no_write), testing::ExitedWithCode(10),
                std::string("FATAL \\*\\*\\* Cannot determine VESA write window\\.") + where);
}
