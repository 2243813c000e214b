// Drawing the front end's pictures: the front-end palette, the title
// palette, an 8-bit canvas with the few shapes the menus are made of, and
// labels in the datakit's 11x15 letters.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace menu_art {

using bytes = std::vector<uint8_t>;

// The front-end palette, one for every menu picture. Chosen: 0 black;
// 1-63 steel blue-grey, dark to light; 64-95 amber (lit buttons); 96-127
// green; 128-159 sand; 160-191 red; 192-223 sky blue; 224-239 greys;
// 240 white, 241 yellow, 242 pale cyan; 246-252 the UI's colours (the game
// installs its own there); 253 and 254 the pointer's; 255 white.
enum : int {
    STEEL = 1, STEEL_STEPS = 63,
    AMBER = 64, GREEN = 96, SAND = 128, RED = 160, SKY = 192, RAMP_STEPS = 32,
    GREY = 224, GREY_STEPS = 16,
    WHITE = 240, YELLOW = 241, PALE_CYAN = 242,
    UI_FIRST = 246, UI_COUNT = 7
};
inline uint8_t steel(int step) { return (uint8_t)(STEEL + (step < 0 ? 0 : step > 62 ? 62 : step)); }
inline uint8_t ramp(int first, int step) { return (uint8_t)(first + (step < 0 ? 0 : step > 31 ? 31 : step)); }
bytes frontend_palette();
// The title pictures' palette: night-to-dawn sky, sea, land and a gold
// ramp for the lettering.
bytes title_palette();

struct rect {
    int x1, y1, x2, y2; // inclusive
    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
};

struct canvas {
    int width = 0, height = 0;
    bytes pixels;
    canvas() = default;
    canvas(int w, int h, uint8_t colour = 0) : width(w), height(h), pixels((size_t)w * h, colour) {}
    void put(int x, int y, uint8_t c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[(size_t)y * width + x] = c;
    }
    uint8_t at(int x, int y) const { return pixels[(size_t)y * width + x]; }
    void fill(const rect &r, uint8_t c);
    void frame(const rect &r, uint8_t c);
    // A part of the canvas as a canvas of its own (outside: colour 0).
    canvas crop(const rect &r) const;
    void paste(const canvas &part, int x, int y);
};

// Text in the 11x15 letters (scaled up by a whole factor), the top-left of
// the first letter's cell at (x, y).
int text_width(const std::string &text, int scale = 1);
void text(canvas &c, int x, int y, const std::string &text, uint8_t colour, int scale = 1);
// Centred in a rectangle (by the capitals' height), with a one-pixel shadow
// when shadow is not 0.
void text_centred(canvas &c, const rect &r, const std::string &text, uint8_t colour, uint8_t shadow = 0);
// Whether the label fits the rectangle with a margin of two pixels.
bool text_fits(const rect &r, const std::string &text);

// The menus' look.
canvas screen_background(int width, int height);
void title_band(canvas &c, const std::string &title);
void button_unlit(canvas &c, const rect &r, const std::string &label);
void button_lit(canvas &c, const rect &r, const std::string &label);
void panel(canvas &c, const rect &r);

// Writes an IFF picture under the CD root.
void write_picture(const std::string &cd_root, const std::string &name, const canvas &c, const bytes &palette);

} // namespace menu_art
