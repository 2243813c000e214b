/*
 * Records every painter call as a hud_op in one shared vector, so a test can check what the HUD
 * drew. RECORDER is a table of callbacks that each append one op. A hud_recording guard clears the
 * vector and points hud_paint at that table, and its destructor points hud_paint back at
 * hud_board_painter. The hud_count, hud_dots, hud_find_text and hud_has_line helpers then scan the
 * vector in drawing order, so they must be called while the recording's ops are still in it.
 */
#include "hud_recorder.h"

#include <cstdlib>
#include <cstring>

namespace {

void record_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Fields unused by an op kind are zero, so comparisons on x3 or y3 of a line always see 0.
    hud_recorded().push_back({hud_op::LINE, x1, y1, x2, y2, 0, 0, {}});
}

void record_dashed(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    hud_recorded().push_back({hud_op::DASHED, x1, y1, x2, y2, 0, 0, {}});
}

// The radius goes in x2, matching how hud_op describes a circle.
void record_circle(int32_t x, int32_t y, int32_t r) { hud_recorded().push_back({hud_op::CIRCLE, x, y, r, 0, 0, 0, {}}); }

void record_triangle(const int32_t xs[3], const int32_t ys[3])
{
    hud_recorded().push_back({hud_op::TRIANGLE, xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], {}});
}

void record_text(int32_t x, int32_t y, int32_t dx, int32_t dy, const char *text)
{
    hud_recorded().push_back({hud_op::TEXT, x, y, dx, dy, 0, 0, text});
}

// The first argument is ignored. The piece is joined onto the previous op only when that op is a
// TEXT, so a split string reads back whole; with no ops, or a non-text last op, the piece is
// dropped.
void record_text_more(int32_t, const char *text)
{
    if (!hud_recorded().empty() && hud_recorded().back().kind == hud_op::TEXT)
        hud_recorded().back().text += text;
}

// The built-in large font: 6 pixels a character.
int32_t record_width(const char *text) { return 6 * (int32_t)std::strlen(text); }

// Positional initialiser: the order must match hud_painter's member order exactly.
const hud_painter RECORDER = {record_line, record_dashed, record_circle, record_triangle,
                              record_text, record_text_more, record_width};

} // namespace

std::vector<hud_op> &hud_recorded()
{
    // A function-local static is built on first use, so the recorder and the query helpers share
    // one vector whatever the static initialisation order.
    static std::vector<hud_op> ops;
    return ops;
}

hud_recording::hud_recording()
{
    hud_recorded().clear();
    hud_paint = &RECORDER;
}

hud_recording::~hud_recording() { hud_paint = &hud_board_painter; }

int hud_count(hud_op::kind_t kind)
{
    int n = 0;
    for (const hud_op &op : hud_recorded())
        n += op.kind == kind;
    return n;
}

int hud_dots()
{
    int n = 0;
    for (const hud_op &op : hud_recorded())
        n += op.dot();
    return n;
}

const hud_op *hud_find_text(const std::string &text)
{
    for (const hud_op &op : hud_recorded())
        if (op.kind == hud_op::TEXT && op.text == text)
            return &op;
    return nullptr;
}

bool hud_has_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t tolerance)
{
    // Inclusive on both sides: with tolerance 1, 100 against 101 matches and 100 against 102 does
    // not.
    auto near = [tolerance](int64_t a, int64_t b) { return std::llabs(a - b) <= tolerance; };
    for (const hud_op &op : hud_recorded()) {
        if (op.kind != hud_op::LINE && op.kind != hud_op::DASHED)
            continue;
        // Accepts the segment drawn in either direction, so a line painted from (x2,y2) to (x1,y1)
        // also counts.
        if ((near(op.x1, x1) && near(op.y1, y1) && near(op.x2, x2) && near(op.y2, y2)) ||
            (near(op.x1, x2) && near(op.y1, y2) && near(op.x2, x1) && near(op.y2, y1)))
            return true;
    }
    return false;
}
