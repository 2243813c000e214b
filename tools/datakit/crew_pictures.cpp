// The crew's pictures of the "/credits <name>" command: "menuscrn\<name>.bbm",
// 140 x 140, for the first eight names of the crew table (the others have
// none). The credits page copies the picture's indices straight onto the
// display, so it is drawn in the display's own colours: its background
// (208) and text (219) and the ramp between them.
#include <cmath>
#include <string>

#include "source/radar/mfd.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/menu_art.h"

namespace {

namespace art = menu_art;

enum : int { SIZE = 140, PICTURED = 8 };
enum : uint8_t { BACKGROUND = 208, TEXT = 219, SHADE = 212 };

// A head and shoulders: a disc over a half-disc, in the display's shade.
art::canvas portrait(const std::string &name, int seed)
{
    art::canvas c(SIZE, SIZE, BACKGROUND);
    c.frame({0, 0, SIZE - 1, SIZE - 1}, TEXT);
    const int head = 22 + seed % 5;
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            const double hx = x - 70, hy = y - 52;
            const double sx = x - 70, sy = y - 118;
            if (hx * hx + hy * hy <= head * head || (sy <= 0 && sx * sx + sy * sy <= 46 * 46))
                c.put(x, y, (uint8_t)(SHADE + (x + y + seed) % 3));
        }
    art::text_centred(c, {2, 112, SIZE - 3, 136}, name, TEXT, BACKGROUND);
    return c;
}

} // namespace

DATAKIT_WRITER(crew_pictures)
{
    for (int i = 0; i < PICTURED; i++)
        art::write_picture(cd_root, std::string("menuscrn\\") + mfd_crew_names[i] + ".bbm", portrait(mfd_crew_names[i], i),
                           art::frontend_palette());
}
