// A recording stand-in for the head-up display's drawing routines: every
// line, dashed line, circle, triangle and text the painters hand over, in
// HUD units, kept in order for a test to look through.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "source/radar/hud_p.h"

struct hud_op {
    enum kind_t { LINE, DASHED, CIRCLE, TRIANGLE, TEXT } kind;
    int32_t x1, y1, x2, y2; // a circle: centre and radius in x2; a text: anchor and pixel move
    int32_t x3, y3;         // a triangle's third corner
    std::string text;       // a text's pieces joined
    bool dot() const { return kind == LINE && x1 == x2 && y1 == y2; }
};

std::vector<hud_op> &hud_recorded();
// Puts the recorder in place of the board's routines until the guard goes.
struct hud_recording {
    hud_recording();
    ~hud_recording();
};

// Helpers for looking through a recording.
int hud_count(hud_op::kind_t kind);
int hud_dots();
const hud_op *hud_find_text(const std::string &text);
bool hud_has_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t tolerance = 1);
