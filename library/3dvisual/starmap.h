// The star map of the world folder ("STARMAP.BIN"): 4-byte records, no
// header, each a brightness class 0-4 and a direction of three bytes
// 0..64 meaning -32..+32 (x, z, altitude). Stars lie on a sphere of about
// 512 ft around the eye and are plotted at night over whatever the frame
// has drawn.
#pragma once
#include <cstdint>

struct star_record {
    uint8_t brightness; // class 0 (brightest) .. 4
    uint8_t x, z, altitude;
};
static_assert(sizeof(star_record) == 4, "a star is the file's 4 bytes");

constexpr int32_t STAR_CLASSES = 5;
constexpr int32_t STAR_DIRECTION_MOST = 64;

// The loaded map: the file's block and its number of stars.
extern star_record *starmap_stars;
extern int32_t starmap_count;

// Loads the star map (world load with the data flag): frees the previous
// one and loads the file whole. A length that is not a multiple of 4, a
// class above 4 or a direction byte above 64 is fatal.
void starmap_load();
// Frees the map: no stars.
void starmap_free();
// The darkness from which a star of the class shows.
int32_t starmap_threshold(int32_t brightness);
// Plots one star at its view coordinates (h, depth, unscaled v): nothing
// unless its clip code is 0; one pixel of colour 168 + class through the
// active remap.
void sky_plot_star(int32_t h, int32_t d, int32_t v, int32_t brightness);
