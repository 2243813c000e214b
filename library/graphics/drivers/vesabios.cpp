/*
 * Checks a VESA mode's two memory windows, picks one readable and one writable window, and builds
 * a table giving, for each display row, the bank it starts in and its offset within that bank. The
 * three small entries answer fixed values without a BIOS.
 */
#include "library/graphics/drivers/vesabios.h"

#include "library/debug/fatal.h"

namespace {
const char VESA_PATH[] = "\\library\\graphics\\drivers\\vesabios";

// The first of the two windows whose attributes have the present bit and the
// wanted one, or -1.
int32_t vesa_pick_window(const vesa_mode_info *mode, int32_t wanted)
{
    // Bit 0 (present) plus the wanted bit, 2 readable or 4 writable, with window A tried first;
    // e.g. A attributes 5 and B 3 make B the read window and A the write window.
    const int32_t need = 1 | wanted;
    if ((mode->window_a_attributes & need) == need)
        return 0;
    if ((mode->window_b_attributes & need) == need)
        return 1;
    return -1;
}
} // namespace

int32_t vesa_read_window;
int32_t vesa_write_window;
int32_t vesa_bank_of_row[VESA_MAX_ROWS];
int32_t vesa_offset_of_row[VESA_MAX_ROWS];

void vesa_window_setup(const vesa_mode_info *mode)
{
    const int32_t gran = mode->granularity_kb, size = mode->window_size_kb;
    // Each failing check returns after fatal_error, leaving the later windows and the table as
    // they were.
    if (gran <= 0 || size <= 0 || size % gran != 0) {
        fatal_error("VESA ERROR - gran=%d, size=%d", VESA_PATH, __LINE__, gran, size);
        return;
    }
    vesa_read_window = vesa_pick_window(mode, 2);
    if (vesa_read_window < 0) {
        fatal_error("Cannot determine VESA read window.", VESA_PATH, __LINE__);
        return;
    }
    vesa_write_window = vesa_pick_window(mode, 4);
    if (vesa_write_window < 0) {
        fatal_error("Cannot determine VESA write window.", VESA_PATH, __LINE__);
        return;
    }
    // A row's bank is its start divided by the granule and its offset the remainder: pitch 640
    // with 64 KB granules puts row 103 (start 65920) in bank 1 at offset 384.
    const int64_t granule = (int64_t)gran * 1024;
    // Rows beyond VESA_MAX_ROWS get no entries.
    const int32_t rows = mode->height < VESA_MAX_ROWS ? mode->height : VESA_MAX_ROWS;
    for (int32_t y = 0; y < rows; y++) {
        int64_t start = (int64_t)y * mode->pitch;
        vesa_bank_of_row[y] = (int32_t)(start / granule);
        vesa_offset_of_row[y] = (int32_t)(start % granule);
    }
}

int32_t vesa_present() { return 0; }
int32_t vesa_bank_switch(int32_t) { return 1; }
int32_t vesa_spare() { return 0; }
