// What the instrument files share: their state and the drawing helpers.
#pragma once
#include <cstdint>

// Binary angle units of a whole degree (the dials' own scale).
constexpr uint32_t INSTRUMENT_DEGREE = 11930465;

struct instrument_state_record {
    int32_t compass_offsets[3]; // label x for one and two characters, label y above the ticks
    int32_t ecm_value;          // the threat panel's draw under the ECM failure, -1 before it
    int32_t hydraulic_lit;      // the hydraulic/oil lamp, once lit
    uint32_t random_seed;       // the situation indicator's failure noise
};
extern instrument_state_record instrument_state;

// A needle in the current view: from the middle, turned by the angle.
void instrument_needle(uint32_t angle, int32_t length, int32_t colour);
// Whether a box lies wholly on the current screen.
bool instrument_fits(int64_t x, int64_t y, int64_t width, int64_t height);
// A gauge picture at its place (colour 0 skipped when transparent).
void instrument_gauge_draw(int32_t gauge, bool transparent);
// The needle view over a gauge's picture box or any box: corners
// (-0x100000, -0x100000) and (0x100000, 0x100000), centre 0, angle 0; the
// clip window becomes the box (screen_clip_full gives the screen back).
void instrument_view_over(int32_t gauge);
void instrument_view_box(int32_t x, int32_t y, int32_t width, int32_t height);
// A solid fill pattern of one colour.
inline uint32_t instrument_colour_word(int32_t colour) { return (uint32_t)(colour & 0xff) * 0x01010101u; }
