// Rasterising points, lines, triangles and polygon fans on the software
// board. Coordinates are snapped to 1/16 pixel (after the drawers' snapping
// bias is taken off again); triangles are filled row by row with exact
// integer edges and the top-left rule; attributes are planes in screen space
// evaluated at pixel centres and handed to the span routines.
#include "platform/board/board_internal.h"

#include <cmath>
#include <utility>

namespace {

// The bias some drawers add so that single-precision addition snaps their
// coordinates to 1/16 pixel.
const float snap_bias = 786432.0f;
// Coordinates are held within +-2^20 pixels.
const double coordinate_limit = 16777216.0; // in 1/16 pixel

struct snapped {
    int64_t x, y; // 1/16 pixel
    float at[AT_COUNT];
};

bool snap_coordinate(float c, int64_t &out)
{
    if (c != c)
        return false;
    if (c >= snap_bias / 2)
        c -= snap_bias;
    double d = (double)c * 16.0;
    d = d > coordinate_limit ? coordinate_limit : d < -coordinate_limit ? -coordinate_limit : d;
    out = (int64_t)std::floor(d + 0.5);
    return true;
}

bool snap_vertex(const GrVertex *v, snapped &s)
{
    if (!snap_coordinate(v->x, s.x) || !snap_coordinate(v->y, s.y))
        return false;
    s.at[AT_R] = v->r;
    s.at[AT_G] = v->g;
    s.at[AT_B] = v->b;
    s.at[AT_A] = v->a;
    s.at[AT_OOW] = v->oow;
    s.at[AT_SOW] = v->tmuvtx[0].sow;
    s.at[AT_TOW] = v->tmuvtx[0].tow;
    return true;
}

int64_t floor_div(int64_t n, int64_t d) // d > 0
{
    int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

int64_t ceil_div(int64_t n, int64_t d) { return -floor_div(-n, d); }

int64_t clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// The first pixel column whose centre lies at or right of the edge a-b
// (a.y < b.y), row after row: on the row whose centre is yc (1/16 pixel) it
// is ceil(n / d) with n = (a.x - 8) dy + (yc - a.y)(b.x - a.x) and
// d = 16 dy. n grows by the same step each row, so the column is kept as
// quotient and remainder, exactly, without a division per row.
struct edge_walk {
    int64_t column, rest, d, column_step, rest_step;

    void start(const snapped &a, const snapped &b, int64_t yc)
    {
        int64_t dy = b.y - a.y;
        d = 16 * dy;
        int64_t n = (a.x - 8) * dy + (yc - a.y) * (b.x - a.x) + d - 1; // ceil(x / d) = floor((x + d - 1) / d)
        column = floor_div(n, d);
        rest = n - column * d;
        int64_t step = 16 * (b.x - a.x);
        column_step = floor_div(step, d);
        rest_step = step - column_step * d;
    }

    void next_row()
    {
        column += column_step;
        rest += rest_step;
        if (rest >= d) {
            column++;
            rest -= d;
        }
    }
};

// A triangle: vertices sorted by y, rows first..end-1.
struct triangle_command {
    board_command head;
    snapped v[3];
    int first, end;
    bool long_edge_left; // the middle vertex lies right of the long edge
};

// Draws the triangle's rows within y0..y1-1. The attribute planes are worked
// out again for every band: the same arithmetic gives the same values.
void triangle_rows(const board_command &command, int y0, int y1)
{
    const triangle_command &t = reinterpret_cast<const triangle_command &>(command);
    int first = t.first > y0 ? t.first : y0;
    int end = t.end < y1 ? t.end : y1;
    if (first >= end)
        return;
    const snapped *v = t.v;

    // Attribute planes around vertex 0.
    double x1 = (double)(v[1].x - v[0].x) / 16.0, y1d = (double)(v[1].y - v[0].y) / 16.0;
    double x2 = (double)(v[2].x - v[0].x) / 16.0, y2 = (double)(v[2].y - v[0].y) / 16.0;
    double area = x1 * y2 - x2 * y1d;
    double x0f = (double)v[0].x / 16.0, y0f = (double)v[0].y / 16.0;
    double ddx[AT_COUNT], ddy[AT_COUNT];
    float dx[AT_COUNT];
    for (int k = 0; k < AT_COUNT; k++) {
        double d1 = (double)v[1].at[k] - v[0].at[k];
        double d2 = (double)v[2].at[k] - v[0].at[k];
        ddx[k] = (d1 * y2 - d2 * y1d) / area;
        ddy[k] = (d2 * x1 - d1 * x2) / area;
        dx[k] = (float)ddx[k];
    }

    const board_pipe &pipe = *command.pipe;
    board_span_fn span = pipe.span;
    float row[AT_COUNT];
    edge_walk long_edge, short_edge;
    int64_t yc = (int64_t)first * 16 + 8;
    bool upper = yc < v[1].y; // the short edge is v0-v1, else v1-v2
    long_edge.start(v[0], v[2], yc);
    short_edge.start(v[upper ? 0 : 1], v[upper ? 1 : 2], yc);
    for (int64_t py = first; py < end; py++, yc += 16, long_edge.next_row(), short_edge.next_row()) {
        if (upper && yc >= v[1].y) {
            upper = false;
            short_edge.start(v[1], v[2], yc);
        }
        int64_t left = t.long_edge_left ? long_edge.column : short_edge.column;
        int64_t right = t.long_edge_left ? short_edge.column : long_edge.column;
        left = clamp64(left, 0, BOARD_WIDTH);
        right = clamp64(right, 0, BOARD_WIDTH);
        if (left >= right)
            continue;
        double ry = ((double)py + 0.5 - y0f), rx = 0.5 - x0f;
        for (int k = 0; k < AT_COUNT; k++)
            row[k] = (float)(v[0].at[k] + ddy[k] * ry + ddx[k] * rx);
        span(pipe, row, dx, command.target + py * BOARD_STRIDE_PIXELS, (int)left, (int)right);
    }
}

void draw_triangle(const GrVertex *va, const GrVertex *vb, const GrVertex *vc)
{
    snapped v[3];
    if (!snap_vertex(va, v[0]) || !snap_vertex(vb, v[1]) || !snap_vertex(vc, v[2]))
        return;
    // Sort by y.
    if (v[1].y < v[0].y)
        std::swap(v[0], v[1]);
    if (v[2].y < v[1].y)
        std::swap(v[1], v[2]);
    if (v[1].y < v[0].y)
        std::swap(v[0], v[1]);
    int64_t cross = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    if (cross == 0)
        return;
    int64_t first = clamp64(ceil_div(v[0].y - 8, 16), 0, BOARD_HEIGHT);
    int64_t end = clamp64(ceil_div(v[2].y - 8, 16), 0, BOARD_HEIGHT);
    if (first >= end)
        return;
    auto *t = reinterpret_cast<triangle_command *>(board_queue_begin(sizeof(triangle_command), triangle_rows, true));
    t->v[0] = v[0];
    t->v[1] = v[1];
    t->v[2] = v[2];
    t->first = (int)first;
    t->end = (int)end;
    t->long_edge_left = cross > 0;
    board_queue_submit(&t->head, (int)first, (int)end);
}

// A point: its pixel and attributes.
struct point_command {
    board_command head;
    int x, y;
    float at[AT_COUNT];
};

void point_rows(const board_command &command, int y0, int y1)
{
    const point_command &p = reinterpret_cast<const point_command &>(command);
    if (p.y >= y0 && p.y < y1)
        board_shade_pixel(*command.pipe, p.at, command.target + (size_t)p.y * BOARD_STRIDE_PIXELS + p.x);
}

// A line between two snapped ends.
struct line_command {
    board_command head;
    snapped s[2];
};

// A line lights one pixel per column (or per row when it is steeper than
// 45 degrees) whose centre lies from the first end up to, not including,
// the second end; the other coordinate picks the pixel that contains the
// line there. Only its pixels within rows y0..y1-1 are drawn.
void line_rows(const board_command &command, int y0, int y1)
{
    const line_command &l = reinterpret_cast<const line_command &>(command);
    const snapped *s = l.s;
    int64_t dx = s[1].x - s[0].x, dy = s[1].y - s[0].y;
    bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    int64_t major0 = x_major ? s[0].x : s[0].y, major1 = x_major ? s[1].x : s[1].y;
    int64_t minor0 = x_major ? s[0].y : s[0].x;
    int64_t dmajor = major1 - major0, dminor = x_major ? dy : dx;
    int64_t limit = x_major ? BOARD_WIDTH : BOARD_HEIGHT;
    int64_t from, to, step; // pixel indexes along the major axis, to excluded
    if (dmajor > 0) {
        from = clamp64(ceil_div(major0 - 8, 16), 0, limit);
        to = clamp64(ceil_div(major1 - 8, 16), 0, limit);
        step = 1;
    } else {
        from = clamp64(floor_div(major0 - 8, 16), -1, limit - 1);
        to = clamp64(floor_div(major1 - 8, 16), -1, limit - 1);
        step = -1;
    }
    const board_pipe &pipe = *command.pipe;
    float at[AT_COUNT];
    for (int64_t p = from; p != to; p += step) {
        double t = (double)(p * 16 + 8 - major0) / (double)dmajor;
        int64_t minor = floor_div(minor0 + (int64_t)std::floor(t * (double)dminor), 16);
        int64_t px = x_major ? p : minor, py = x_major ? minor : p;
        if (py < y0 || py >= y1 || px < 0 || px >= BOARD_WIDTH)
            continue;
        float ft = (float)t;
        for (int k = 0; k < AT_COUNT; k++)
            at[k] = s[0].at[k] + ft * (s[1].at[k] - s[0].at[k]);
        board_shade_pixel(pipe, at, command.target + (size_t)py * BOARD_STRIDE_PIXELS + px);
    }
}

} // namespace

void grDrawPoint(const GrVertex *a)
{
    board_build_pipe();
    snapped s;
    if (!snap_vertex(a, s))
        return;
    int64_t x = floor_div(s.x, 16), y = floor_div(s.y, 16);
    if (x < 0 || x >= BOARD_WIDTH || y < 0 || y >= BOARD_HEIGHT)
        return;
    auto *p = reinterpret_cast<point_command *>(board_queue_begin(sizeof(point_command), point_rows, true));
    p->x = (int)x;
    p->y = (int)y;
    for (int k = 0; k < AT_COUNT; k++)
        p->at[k] = s.at[k];
    board_queue_submit(&p->head, (int)y, (int)y + 1);
}

void grDrawLine(const GrVertex *a, const GrVertex *b)
{
    board_build_pipe();
    snapped s[2];
    if (!snap_vertex(a, s[0]) || !snap_vertex(b, s[1]))
        return;
    if (s[0].x == s[1].x && s[0].y == s[1].y)
        return;
    // The rows the line can touch, a row of margin each way.
    int64_t top = floor_div(s[0].y < s[1].y ? s[0].y : s[1].y, 16) - 1;
    int64_t bottom = floor_div(s[0].y < s[1].y ? s[1].y : s[0].y, 16) + 2;
    top = clamp64(top, 0, BOARD_HEIGHT);
    bottom = clamp64(bottom, 0, BOARD_HEIGHT);
    if (top >= bottom)
        return;
    auto *l = reinterpret_cast<line_command *>(board_queue_begin(sizeof(line_command), line_rows, true));
    l->s[0] = s[0];
    l->s[1] = s[1];
    board_queue_submit(&l->head, (int)top, (int)bottom);
}

void grDrawTriangle(const GrVertex *a, const GrVertex *b, const GrVertex *c)
{
    board_require_open();
    draw_triangle(a, b, c);
}

void grDrawPolygonVertexList(int count, const GrVertex *vertices)
{
    board_require_open();
    for (int i = 1; i + 1 < count; i++)
        draw_triangle(&vertices[0], &vertices[i], &vertices[i + 1]);
}
