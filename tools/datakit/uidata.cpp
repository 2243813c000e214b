// The pictures of the 2D layer: the pointer shapes "uidata\mouse.lbm", the
// four stock images of the close and resize boxes, and a test card.
//
// Index conventions of every picture the datakit writes: 0..245 belong to the
// picture, 246..252 are the UI colours, 253 and 254 the pointer colours;
// sprites treat 0 as transparent.
#include <cmath>
#include <functional>

#include "tools/datakit/datakit.h"
#include "tools/datakit/iff_pbm.h"

namespace {

using shape_mask = std::function<bool(int x, int y)>;

// A 256-colour palette: 16 plain colours, a 6x6x6 colour cube (16..231),
// greys (232..245), the default UI colours (246..252), black and white for
// the pointer (253, 254) and white (255).
datakit_bytes standard_palette()
{
    static const uint8_t plain[16][3] = {
        {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128},   {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
    static const uint8_t ui[7][3] = {{66, 97, 100},   {76, 112, 116},   {135, 169, 171}, {102, 151, 154},
                                     {178, 203, 204}, {255, 255, 255}, {0, 127, 127}};
    datakit_bytes p(768, 0);
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++)
            p[i * 3 + c] = plain[i][c];
    for (int i = 0; i < 216; i++) {
        int r = i / 36, g = (i / 6) % 6, b = i % 6;
        p[(16 + i) * 3] = (uint8_t)(r * 51);
        p[(16 + i) * 3 + 1] = (uint8_t)(g * 51);
        p[(16 + i) * 3 + 2] = (uint8_t)(b * 51);
    }
    for (int i = 0; i < 14; i++)
        for (int c = 0; c < 3; c++)
            p[(232 + i) * 3 + c] = (uint8_t)(8 + i * 18);
    for (int i = 0; i < 7; i++)
        for (int c = 0; c < 3; c++)
            p[(246 + i) * 3 + c] = ui[i][c];
    for (int c = 0; c < 3; c++) {
        p[253 * 3 + c] = 0;
        p[254 * 3 + c] = 255;
        p[255 * 3 + c] = 255;
    }
    return p;
}

// ---- Pointer shapes ----

// Colours of the pointer picture: 0 and 1 are transparent when the shapes
// are cut; the outline (met first, top to bottom) and the fill follow.
constexpr uint8_t MOUSE_OUTLINE = 2, MOUSE_FILL = 3;

bool near_segment(double px, double py, double ax, double ay, double bx, double by, double r)
{
    double dx = bx - ax, dy = by - ay;
    double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    double ex = ax + t * dx - px, ey = ay + t * dy - py;
    return ex * ex + ey * ey <= r * r;
}

bool in_triangle(double px, double py, double ax, double ay, double bx, double by, double cx, double cy)
{
    auto side = [&](double x1, double y1, double x2, double y2) { return (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1); };
    double s1 = side(ax, ay, bx, by), s2 = side(bx, by, cx, cy), s3 = side(cx, cy, ax, ay);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// The fill of each shape, inside a 32x32 cell (the last one 18x12).
const shape_mask pointer_masks[9] = {
    // Arrow, hot spot at the tip (0, 0).
    [](int x, int y) {
        return in_triangle(x + .5, y + .5, 1, 1, 1, 17, 12, 12) || near_segment(x + .5, y + .5, 5, 12, 9, 20, 1.6);
    },
    // Move: four arrows from the centre.
    [](int x, int y) {
        double px = x + .5, py = y + .5;
        return near_segment(px, py, 15.5, 5, 15.5, 26, 1.2) || near_segment(px, py, 5, 15.5, 26, 15.5, 1.2) ||
               in_triangle(px, py, 15.5, 2, 11, 7, 20, 7) || in_triangle(px, py, 15.5, 29, 11, 24, 20, 24) ||
               in_triangle(px, py, 2, 15.5, 7, 11, 7, 20) || in_triangle(px, py, 29, 15.5, 24, 11, 24, 20);
    },
    // Close: a cross.
    [](int x, int y) {
        double px = x + .5, py = y + .5;
        return near_segment(px, py, 8, 8, 23, 23, 1.8) || near_segment(px, py, 23, 8, 8, 23, 1.8);
    },
    // Resize: a diagonal double arrow.
    [](int x, int y) {
        double px = x + .5, py = y + .5;
        return near_segment(px, py, 9, 9, 22, 22, 1.2) || in_triangle(px, py, 5, 5, 13, 6, 6, 13) ||
               in_triangle(px, py, 26, 26, 18, 25, 25, 18);
    },
    // Zoom: a magnifying glass.
    [](int x, int y) {
        double px = x + .5, py = y + .5, d = std::hypot(px - 13, py - 13);
        return (d <= 8 && d >= 5.5) || near_segment(px, py, 19, 19, 27, 27, 2);
    },
    // Waypoint: a ring with cross hairs.
    [](int x, int y) {
        double px = x + .5, py = y + .5, d = std::hypot(px - 15.5, py - 15.5);
        return (d <= 7 && d >= 5) || near_segment(px, py, 15.5, 3, 15.5, 10, 0.8) ||
               near_segment(px, py, 15.5, 21, 15.5, 28, 0.8) || near_segment(px, py, 3, 15.5, 10, 15.5, 0.8) ||
               near_segment(px, py, 21, 15.5, 28, 15.5, 0.8);
    },
    // Rotate: three quarters of a ring with an arrow head.
    [](int x, int y) {
        double px = x + .5, py = y + .5, d = std::hypot(px - 15.5, py - 15.5);
        bool ring = d <= 10 && d >= 7.5 && !(px > 15.5 && py < 15.5);
        return ring || in_triangle(px, py, 15.5, 2, 15.5, 11, 22, 6.5);
    },
    // Text: an I-beam.
    [](int x, int y) {
        double px = x + .5, py = y + .5;
        return near_segment(px, py, 15.5, 6, 15.5, 25, 0.8) || near_segment(px, py, 11, 6, 20, 6, 0.8) ||
               near_segment(px, py, 11, 25, 20, 25, 0.8);
    },
    // 3D (18x12): a small box.
    [](int x, int y) { return (x >= 2 && x <= 11 && y >= 4 && y <= 10) || in_triangle(x + .5, y + .5, 2, 4, 6, 1, 15, 1) ||
                              in_triangle(x + .5, y + .5, 2, 4, 15, 1, 11, 4) || (x >= 11 && x <= 15 && y >= 1 && y <= 10 && x - 11 <= 10 - y); },
};

// Draws a shape at (x0, 0): its fill and a one-pixel outline around it.
void draw_pointer(datakit_bytes &pixels, int x0, int w, int h, const shape_mask &mask)
{
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && mask(x, y); };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t c = 0;
            if (inside(x, y)) {
                c = MOUSE_FILL;
            } else {
                for (int dy = -1; dy <= 1 && !c; dy++)
                    for (int dx = -1; dx <= 1 && !c; dx++)
                        if (inside(x + dx, y + dy))
                            c = MOUSE_OUTLINE;
            }
            pixels[(size_t)y * 640 + x0 + x] = c;
        }
}

datakit_bytes mouse_picture()
{
    datakit_bytes pixels(640 * 480, 0);
    for (int i = 0; i < 8; i++)
        draw_pointer(pixels, i * 32, 32, 32, pointer_masks[i]);
    draw_pointer(pixels, 256, 18, 12, pointer_masks[8]);
    datakit_bytes palette = standard_palette();
    for (int c = 0; c < 3; c++) {
        palette[MOUSE_OUTLINE * 3 + c] = 0;
        palette[MOUSE_FILL * 3 + c] = 255;
    }
    return iff_pbm::picture(640, 480, pixels, palette, true);
}

// ---- Stock images: 16x16 raw bytes, each stored 4 below its colour ----

datakit_bytes stock_image(const std::function<uint8_t(int x, int y)> &colour)
{
    datakit_bytes out(256);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            out[y * 16 + x] = (uint8_t)(colour(x, y) - 4);
    return out;
}

// A bevelled 16x16 box in the UI colours, raised or sunken.
uint8_t box_colour(int x, int y, bool sunken)
{
    if ((x == 0 && y == 0) || (x == 15 && y == 15))
        return (x == 0) == sunken ? 246 : 251;
    if ((x == 0 && y == 15) || (x == 15 && y == 0))
        return 248;
    if (x == 0 || y == 0)
        return sunken ? 247 : 250;
    if (x == 15 || y == 15)
        return sunken ? 250 : 247;
    return 249;
}

uint8_t close_colour(int x, int y, bool on)
{
    int sx = on ? x - 1 : x, sy = on ? y - 1 : y; // pressed: the cross moves down and right
    if (x > 0 && y > 0 && x < 15 && y < 15 && sx >= 4 && sx <= 11 && (sx == sy || sx == 15 - sy))
        return 246;
    return box_colour(x, y, on);
}

uint8_t resize_colour(int x, int y, bool on)
{
    // A grip of three diagonal ridges towards the lower right corner.
    int d = x + y;
    if (x > 0 && y > 0 && x < 15 && y < 15 && d >= 16) {
        if (d % 4 == 0)
            return on ? 251 : 250;
        if (d % 4 == 1)
            return 247;
    }
    return box_colour(x, y, false);
}

// ---- The test card ----

datakit_bytes test_card()
{
    const int w = 640, h = 480;
    datakit_bytes p((size_t)w * h, 0);
    auto put = [&](int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            p[(size_t)y * w + x] = c;
    };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t c = 232 + (uint8_t)((x / 8 + y / 8) % 2 ? 2 : 4); // grey check
            if (y >= 40 && y < 200)
                c = (uint8_t)(16 + (x * 216) / w);                  // the colour cube as bars
            else if (y >= 200 && y < 260)
                c = (uint8_t)(x * 16 / w);                          // the plain colours
            else if (y >= 260 && y < 300)
                c = (uint8_t)(232 + x * 14 / w);                    // the greys
            else if (y >= 300 && y < 330)
                c = (uint8_t)(246 + x * 7 / w);                     // the UI colours
            p[(size_t)y * w + x] = c;
        }
    for (int x = 0; x < w; x++) {
        put(x, 0, 15);
        put(x, h - 1, 15);
    }
    for (int y = 0; y < h; y++) {
        put(0, y, 15);
        put(w - 1, y, 15);
    }
    for (int a = 0; a < 720; a++) {
        double t = a * 3.14159265358979 / 360;
        put(320 + (int)std::lround(100 * std::cos(t)), 400 + (int)std::lround(60 * std::sin(t)), 9);
    }
    return iff_pbm::picture(w, h, p, standard_palette(), false);
}

} // namespace

DATAKIT_WRITER(write_uidata)
{
    datakit_write_file(cd_root, "uidata\\mouse.lbm", mouse_picture());
    datakit_write_file(cd_root, "uidata\\closeoff.bm", stock_image([](int x, int y) { return close_colour(x, y, false); }));
    datakit_write_file(cd_root, "uidata\\closeon.bm", stock_image([](int x, int y) { return close_colour(x, y, true); }));
    datakit_write_file(cd_root, "uidata\\resize.bm", stock_image([](int x, int y) { return resize_colour(x, y, false); }));
    datakit_write_file(cd_root, "uidata\\resizing.bm", stock_image([](int x, int y) { return resize_colour(x, y, true); }));
    datakit_write_file(cd_root, "uidata\\testcard.lbm", test_card());
}
