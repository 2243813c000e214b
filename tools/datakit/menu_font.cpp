// The front end's letters "fonts\11x15.lbm": 256 letters in 16 x 16 cells
// at a pitch of 17 pixels, 32 to a row; letter pixels are colour 2 and the
// lines between the cells colour 1.
#include "tools/datakit/datakit.h"
#include "tools/datakit/iff_pbm.h"
#include "tools/datakit/menu_glyphs.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480, PITCH = 17, PER_ROW = 32;
constexpr uint8_t CELL_LINE = 1, LETTER = 2;

} // namespace

DATAKIT_WRITER(font_11x15)
{
    datakit_bytes pixels(WIDTH * HEIGHT, 0);
    for (int c = 0; c < 256; c++) {
        const int x0 = PITCH * (c % PER_ROW), y0 = PITCH * (c / PER_ROW);
        const menu_glyphs::cell &g = menu_glyphs::glyph((uint8_t)c);
        for (int y = 0; y < PITCH; y++)
            for (int x = 0; x < PITCH; x++) {
                uint8_t v = 0;
                if (x == PITCH - 1 || y == PITCH - 1)
                    v = CELL_LINE;
                else if (g[y * menu_glyphs::CELL + x])
                    v = LETTER;
                pixels[(size_t)(y0 + y) * WIDTH + x0 + x] = v;
            }
    }
    datakit_bytes palette(768, 0);
    for (int i = 0; i < 3; i++) {
        palette[CELL_LINE * 3 + i] = 90;
        palette[LETTER * 3 + i] = 255;
    }
    datakit_write_file(cd_root, "fonts\\11x15.lbm", iff_pbm::picture(WIDTH, HEIGHT, pixels, palette, true));
}
