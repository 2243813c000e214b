// The radar page's pictures and their symbols, drawn in the world
// coordinates of the current 2D view.
#pragma once
#include <cstdint>

struct target_record;

// Palette colours of the pictures.
enum : int32_t {
    RADAR_COLOUR_GREY = 179,
    RADAR_COLOUR_ENEMY = 204,
    RADAR_COLOUR_ENEMY_NIGHT = 207,
    RADAR_COLOUR_GROUND = 215,
    RADAR_COLOUR_FRIENDLY = 217,
    RADAR_COLOUR_TRAIL = 218,
    RADAR_COLOUR_DESIGNATION = 222
};

// The air picture; one air contact (the designated one with its ticks).
void airradar_draw();
void airradar_draw_contact(int32_t designated, int32_t visible_index);
// The ground picture; one ground contact.
void gndradar_draw();
void gndradar_draw_contact(const target_record *record, int32_t colour);
// The frozen map's own track, dashed.
void gndradar_draw_returns();

// Symbols about (x, y) of half-size s; y points up the picture.
void radar_symbol_triangle_down(int32_t x, int32_t y, int32_t s, int32_t colour);
void radar_symbol_triangle_up(int32_t x, int32_t y, int32_t s, int32_t colour);
void radar_symbol_fill_down(int32_t x, int32_t y, int32_t s, int32_t colour);
void radar_symbol_fill_up(int32_t x, int32_t y, int32_t s, int32_t colour);
void radar_symbol_plus(int32_t x, int32_t y, int32_t s, int32_t colour);
void radar_symbol_diamond(int32_t x, int32_t y, int32_t s, int32_t colour);
