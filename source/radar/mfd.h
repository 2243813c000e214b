// The multi-function displays.
#pragma once
#include <cstdint>

enum : int32_t { MFD_PICTURES = 4 };
// Pages the cockpit's range keys act on.
enum : int32_t { MFD_MAP = 2, MFD_RADAR = 3, MFD_LANTIRN = 5, MFD_MAVERICK = 6 };
// The displays: flight start, each frame, the active one (1 left, 2 right)
// and each one's page.
void mfd_init();
void mfd_update();
int32_t mfd_get_active();
int32_t mfd_get_left_page();
int32_t mfd_get_right_page();
// The moving map's half-width in world units (0x80000 .. 0x1000000).
extern int32_t mfd_map_half_width;
// The four pictures the displays' start-up loads (memory_alloc'd), or null;
// the cockpit art frees them at flight end.
extern uint8_t *mfd_pictures[MFD_PICTURES];
// Puts the radar page on one display (the radar's power and dogfight
// keys); re-chooses the active display after a page change.
void mfd_radar_to_front();
void mfd_fix_active();
