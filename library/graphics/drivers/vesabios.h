// The VESA bank-switched display of the DOS build: the window set-up with its
// per-row bank table, and three small entries. Nothing in this system calls
// them; the display is the palettised surface of the ddraw module.
#pragma once
#include <cstdint>

// What the video BIOS reports of a mode's two memory windows.
struct vesa_mode_info {
    int32_t window_a_attributes; // bit 0 present, bit 1 readable, bit 2 writable
    int32_t window_b_attributes;
    int32_t granularity_kb;      // window positioning step
    int32_t window_size_kb;
    int32_t pitch;               // bytes per row
    int32_t height;              // rows
};

constexpr int VESA_MAX_ROWS = 1200;

// 0 window A, 1 window B.
extern int32_t vesa_read_window;
extern int32_t vesa_write_window;
// Row y starts in bank vesa_bank_of_row[y] at offset vesa_offset_of_row[y].
extern int32_t vesa_bank_of_row[VESA_MAX_ROWS];
extern int32_t vesa_offset_of_row[VESA_MAX_ROWS];

// Checks the windows and builds the bank table. A granularity or window size
// of 0, or a size that is not a whole number of granules, is fatal
// ("VESA ERROR - gran=%d, size=%d"), as is a mode with no readable or no
// writable window.
void vesa_window_setup(const vesa_mode_info *mode);

// The entries that answer without a BIOS: no VESA display is present, a bank
// switch always succeeds, and the spare entry does nothing.
int32_t vesa_present();
int32_t vesa_bank_switch(int32_t bank);
int32_t vesa_spare();
