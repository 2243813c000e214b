// The cockpit art: loading the instrument pictures at their places on the
// cockpit picture, cutting lamps into frames, and freeing them again.
#include "source/avionics/cockpits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "library/debug/fatal.h"
#include "library/graphics/blit.h"
#include "library/graphics/loadgfx.h"
#include "library/maths/trig.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/vcockpit.h"
#include "source/radar/mfd.h"
#include "source/radar/threat.h"

cockpit_picture cockpit_lamps[COCKPIT_LAMPS];
cockpit_gauge cockpit_gauges[COCKPIT_GAUGES];
int32_t cockpit_loaded;
int32_t cockpit_refresh_request;

namespace {

const char *const SOURCE_PATH = "\\source\\avionics\\cockpits";
const char *const COCKPIT_FOLDER = "COCKPITS\\";

enum : int32_t {
    ART_GAUGE,  // one picture
    ART_LAMP,   // frames stacked: the places and frames of each lamp
    ART_DIGITS, // ten digits of a fixed height
    ART_LABELS, // twelve 35-byte glyphs
    ART_TAPE,   // a tape: 39 columns, drawn through a window
};

// A lamp's place: x = x0 + kx x width, y = y0 + ky x frame height; and its
// lit and unlit frames.
struct lamp_place {
    int32_t x0, kx, y0, ky;
    int32_t lit_frame, unlit_frame;
};

struct art_entry {
    const char *file;
    int32_t kind;
    int32_t frames;       // lamps: frames in the picture; digits: the digit height
    int32_t index;        // the gauge, or the first lamp record
    int32_t x, y;         // gauges
    int32_t lamp_count;   // lamps
    lamp_place lamps[COCKPIT_THREAT_LAMPS];
};

// The window of a tape on the panel, and where the digit and label pictures
// are drawn: the instruments place their drums and labels relative to these
// (see instrum.cpp). The shades of the altimeter and the airspeed indicator
// lie over their drums; the situation indicator's labels and drums sit in
// its bezel (chosen places).
enum : int32_t { TAPE_WINDOW_ROWS = 39 };
constexpr int32_t HSI_LABELS_X = 646, HSI_LABELS_Y = 522; // the rose's middle, chosen
constexpr int32_t HSI_DIGITS_X = 621, HSI_DIGITS_Y = 493; // the bearing drums, chosen

const lamp_place two_frames = {0, 0, 0, 0, 1, 0};

// In load order; lamp records are numbered in this order.
const art_entry art_table[] = {
    {"HOZBEZEL.BBM", ART_GAUGE, 1, GAUGE_ATTITUDE_BEZEL, 618, 418, 0, {}},
    {"HOZSHADE.BBM", ART_GAUGE, 1, GAUGE_ATTITUDE_SHADE, 618, 418, 0, {}},
    {"THREAT.BBM", ART_LAMP, 12, LAMP_THREAT_FIRST, 0, 0, 6,
     {{411, 0, 286, 0, 1, 0}, {412, 1, 286, 0, 3, 2}, {413, 2, 286, 0, 5, 4}, {412, 1, 270, 0, 7, 6},
      {413, 2, 270, 0, 9, 8}, {413, 2, 254, 0, 11, 10}}},
    {"UCLIGHTS.BBM", ART_LAMP, 2, LAMP_GEAR_FIRST, 0, 0, 3,
     {{285, 0, 545, 0, 1, 0}, {268, 0, 559, 0, 1, 0}, {293, 0, 559, 0, 1, 0}}},
    {"AUTOPLT.BBM", ART_LAMP, 2, LAMP_AUTOPILOT, 0, 0, 1, {{336, 0, 407, 0, 1, 0}}},
    {"CAUTION.BBM", ART_LAMP, 2, LAMP_CAUTION, 0, 0, 1, {{391, 0, 239, 0, 1, 0}}},
    {"AOA.BBM", ART_LAMP, 6, LAMP_AOA_HIGH, 0, 0, 3,
     {{501, 0, 184, 0, 1, 0}, {501, 0, 186, 1, 3, 2}, {501, 0, 188, 2, 5, 4}}},
    {"FIREWARN.BBM", ART_LAMP, 2, LAMP_FIRE, 0, 0, 1, {{869, 0, 254, 0, 1, 0}}},
    {"HYDOIL.BBM", ART_LAMP, 2, LAMP_HYDRAULIC_OIL, 0, 0, 1, {{884, 0, 268, 0, 1, 0}}},
    {"BRK.BBM", ART_LAMP, 2, LAMP_AIR_BRAKE, 0, 0, 1, {{769, 0, 184, 0, 1, 0}}},
    {"ARNWS.BBM", ART_LAMP, 2, LAMP_NOSE_WHEEL, 0, 0, 1, {{769, 0, 195, 0, 1, 0}}},
    {"DISC.BBM", ART_LAMP, 2, LAMP_WHEEL_BRAKE, 0, 0, 1, {{769, 0, 206, 0, 1, 0}}},
    {"TOLDG.BBM", ART_LAMP, 2, LAMP_LANDING, 0, 0, 1, {{912, 0, 296, 0, 1, 0}}},
    {"AOAINDIC.BBM", ART_TAPE, 1, GAUGE_AOA_TAPE, 575, 422, 0, {}},
    {"STNDATT.BBM", ART_GAUGE, 1, GAUGE_STANDBY, 746, 270, 0, {}},
    {"DIGITS.BBM", ART_DIGITS, COCKPIT_DIGITS_TALL, GAUGE_FLOW_DIGITS, 857, 288, 0, {}},
    {"DIGSHADE.BBM", ART_GAUGE, 1, GAUGE_FLOW_SHADE, 813, 288, 0, {}},
    {"ALTDIG.BBM", ART_DIGITS, COCKPIT_DIGITS_SHORT, GAUGE_ALT_DIGITS, 674, 371, 0, {}},
    {"ALTSHADE.BBM", ART_GAUGE, 1, GAUGE_ALT_SHADE, 674, 371, 0, {}},
    {"ALTBGRND.BBM", ART_GAUGE, 1, GAUGE_ALT_FACE, 652, 348, 0, {}},
    {"ABURNBG.BBM", ART_GAUGE, 1, GAUGE_NOZZLE_FACE, 912, 371, 0, {}},
    {"DIALCNTR.BBM", ART_GAUGE, 1, GAUGE_NOZZLE_CAP, 929, 388, 0, {}},
    {"RPMBGRND.BBM", ART_GAUGE, 1, GAUGE_RPM_FACE, 914, 419, 0, {}},
    {"RPMCNTR.BBM", ART_GAUGE, 1, GAUGE_RPM_CAP, 932, 437, 0, {}},
    {"ALTLOW.BBM", ART_LAMP, 2, LAMP_LOW_ALTITUDE, 0, 0, 1, {{369, 0, 273, 0, 1, 0}}},
    {"VVI.BBM", ART_TAPE, 1, GAUGE_VVI_TAPE, 692, 421, 0, {}},
    {"AIRBGRND.BBM", ART_GAUGE, 1, GAUGE_AIR_FACE, 573, 348, 0, {}},
    {"AIRCNTR.BBM", ART_GAUGE, 1, GAUGE_AIR_CAP, 587, 361, 0, {}},
    {"AIRDIG.BBM", ART_DIGITS, COCKPIT_DIGITS_SHORT, GAUGE_AIR_DIGITS, 602, 371, 0, {}},
    {"AIRSHADE.BBM", ART_GAUGE, 1, GAUGE_AIR_SHADE, 602, 371, 0, {}},
    {"COMPBEZ.BBM", ART_GAUGE, 1, GAUGE_COMPASS_BEZEL, 940, 527, 0, {}},
    {"COMPSHDE.BBM", ART_GAUGE, 1, GAUGE_COMPASS_SHADE, 940, 527, 0, {}},
    {"OBSWARN.BBM", ART_LAMP, 2, LAMP_OBSTACLE, 0, 0, 1, {{357, 0, 288, 0, 1, 0}}},
    {"DATADISP.BBM", ART_GAUGE, 1, GAUGE_DATA_DISPLAY, 737, 233, 0, {}},
    {"HSIBEZEL.BBM", ART_GAUGE, 1, GAUGE_HSI_BEZEL, 615, 489, 0, {}},
    {"HSIDDIGS.BBM", ART_LABELS, 1, GAUGE_HSI_LABELS, HSI_LABELS_X, HSI_LABELS_Y, 0, {}},
    {"HSIDIG.BBM", ART_DIGITS, COCKPIT_DIGITS_SHORT, GAUGE_HSI_DIGITS, HSI_DIGITS_X, HSI_DIGITS_Y, 0, {}},
    {"FUELDIAL.BBM", ART_GAUGE, 1, GAUGE_FUEL_FACE, 986, 530, 0, {}},
    {"FUELCNTR.BBM", ART_GAUGE, 1, GAUGE_FUEL_CAP, 1004, 548, 0, {}},
    {"THRTDISP.BBM", ART_GAUGE, 1, GAUGE_THREAT_DISPLAY, 479, 241, 0, {}},
    {"FTITDIAL.BBM", ART_GAUGE, 1, GAUGE_TEMP_FACE, 917, 466, 0, {}},
    {"FTITCNTR.BBM", ART_GAUGE, 1, GAUGE_TEMP_CAP, 936, 486, 0, {}},
};
constexpr int32_t ART_FILES = sizeof(art_table) / sizeof(art_table[0]);
static_assert(ART_FILES == 42, "the cockpit has 42 pictures");

// The pixels of each file as loaded, freed once each.
uint8_t *art_pixels[ART_FILES];

// The saved copy of the cockpit picture under the message panel.
constexpr int32_t PANEL_AREA_WIDTH = MESSAGE_PANEL_RIGHT - MESSAGE_PANEL_X + 1;
constexpr int32_t PANEL_AREA_HEIGHT = MESSAGE_PANEL_BOTTOM - MESSAGE_PANEL_Y + 1;
static_assert(MESSAGE_PANEL_X >= 0 && MESSAGE_PANEL_Y >= 0 && (int32_t)MESSAGE_PANEL_RIGHT < (int32_t)VCOCKPIT_WIDTH &&
                  (int32_t)MESSAGE_PANEL_BOTTOM < (int32_t)VCOCKPIT_HEIGHT,
              "the message panel lies on the cockpit picture");
uint8_t *panel_area;

// A box cut to the message panel's box; false when nothing is left.
bool clip_to_panel(int32_t &x, int32_t &y, int32_t &width, int32_t &height)
{
    const int64_t left = x > MESSAGE_PANEL_X ? x : MESSAGE_PANEL_X;
    const int64_t top = y > MESSAGE_PANEL_Y ? y : MESSAGE_PANEL_Y;
    const int64_t right = std::min<int64_t>((int64_t)x + width - 1, MESSAGE_PANEL_RIGHT);
    const int64_t bottom = std::min<int64_t>((int64_t)y + height - 1, MESSAGE_PANEL_BOTTOM);
    if (width <= 0 || height <= 0 || right < left || bottom < top)
        return false;
    x = (int32_t)left;
    y = (int32_t)top;
    width = (int32_t)(right - left + 1);
    height = (int32_t)(bottom - top + 1);
    return true;
}

void art_unusable(const art_entry &e)
{
    fatal_error("%s is not a usable cockpit picture.", SOURCE_PATH, __LINE__, e.file);
}

// A rectangle wholly on the cockpit picture.
bool on_picture(int64_t x, int64_t y, int64_t width, int64_t height)
{
    return x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= VCOCKPIT_WIDTH &&
           y + height <= VCOCKPIT_HEIGHT;
}

// False when the picture does not fit its use.
bool place_gauge(const art_entry &e, const uint8_t *pixels, int32_t width, int32_t height)
{
    int32_t box_width = width, box_height = height;
    switch (e.kind) {
    case ART_DIGITS:
        // Ten digits stacked; one digit shows at a time.
        if (height != COCKPIT_DIGIT_COUNT * e.frames)
            return false;
        box_height = e.frames;
        break;
    case ART_LABELS:
        // Twelve glyphs of 35 bytes, each a whole number of rows.
        if (COCKPIT_LABEL_BYTES % width != 0 || (int64_t)width * height < COCKPIT_LABEL_COUNT * COCKPIT_LABEL_BYTES)
            return false;
        box_height = COCKPIT_LABEL_BYTES / width;
        break;
    case ART_TAPE:
        // The tape slides behind its window; only the window is on the panel.
        if (width != COCKPIT_TAPE_WIDTH)
            return false;
        box_height = TAPE_WINDOW_ROWS;
        break;
    default:
        break;
    }
    if (!on_picture(e.x, e.y, box_width, box_height))
        return false;
    cockpit_gauges[e.index] = {e.x, e.y, width, height, pixels};
    return true;
}

bool place_lamps(const art_entry &e, const uint8_t *pixels, int32_t width, int32_t height)
{
    if (height % e.frames != 0)
        return false;
    const int32_t frame = height / e.frames;
    for (int32_t k = 0; k < e.lamp_count; k++) {
        const lamp_place &p = e.lamps[k];
        const int64_t x = p.x0 + (int64_t)p.kx * width, y = p.y0 + (int64_t)p.ky * frame;
        if (!on_picture(x, y, width, frame))
            return false;
        const size_t frame_bytes = (size_t)frame * (size_t)width;
        cockpit_lamps[e.index + k] = {(int32_t)x, (int32_t)y, width, frame, pixels + p.lit_frame * frame_bytes,
                                      pixels + p.unlit_frame * frame_bytes, 0};
    }
    return true;
}

void load_one(int32_t n)
{
    const art_entry &e = art_table[n];
    char path[64];
    str_join(path, sizeof(path), COCKPIT_FOLDER, e.file);
    if (!file_exists(path)) {
        fatal_error("%s is missing.", SOURCE_PATH, __LINE__, e.file);
        return;
    }
    uint8_t *pixels = nullptr;
    int32_t width = 0, height = 0;
    const bool read = picture_load(path, &pixels, &width, &height, 0, nullptr) && pixels != nullptr &&
                      width > 0 && height > 0;
    art_pixels[n] = pixels;
    const bool placed =
        read && (e.kind == ART_LAMP ? place_lamps(e, pixels, width, height) : place_gauge(e, pixels, width, height));
    if (!placed)
        art_unusable(e);
}
} // namespace

void cockpit_load()
{
    if (cockpit_loaded)
        return;
    std::memset(cockpit_lamps, 0, sizeof(cockpit_lamps));
    std::memset(cockpit_gauges, 0, sizeof(cockpit_gauges));
    cockpit_loaded = 1;
    for (int32_t n = 0; n < ART_FILES; n++)
        load_one(n);
}

void cockpit_free()
{
    for (uint8_t *&pixels : art_pixels) {
        if (pixels != nullptr)
            memory_free(pixels, SOURCE_PATH, __LINE__);
        pixels = nullptr;
    }
    std::memset(cockpit_lamps, 0, sizeof(cockpit_lamps));
    std::memset(cockpit_gauges, 0, sizeof(cockpit_gauges));
    for (uint8_t *&picture : mfd_pictures) {
        if (picture != nullptr)
            memory_free(picture, SOURCE_PATH, __LINE__);
        picture = nullptr;
    }
    threat_warning_free();
    if (panel_area != nullptr)
        memory_free(panel_area, SOURCE_PATH, __LINE__);
    panel_area = nullptr;
    cockpit_loaded = 0;
}

void cockpit_keep_panel_area(const uint8_t *picture)
{
    if (picture == nullptr)
        return;
    if (panel_area == nullptr)
        panel_area = static_cast<uint8_t *>(
            memory_alloc((uint32_t)(PANEL_AREA_WIDTH * PANEL_AREA_HEIGHT), SOURCE_PATH, __LINE__));
    const uint8_t *from = picture + (size_t)MESSAGE_PANEL_Y * VCOCKPIT_WIDTH + MESSAGE_PANEL_X;
    for (int32_t row = 0; row < PANEL_AREA_HEIGHT; row++)
        std::memcpy(panel_area + (size_t)row * PANEL_AREA_WIDTH, from + (size_t)row * VCOCKPIT_WIDTH,
                    PANEL_AREA_WIDTH);
}

void cockpit_restore_area(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (panel_area == nullptr || !clip_to_panel(x, y, width, height))
        return;
    const uint8_t *from = panel_area + (size_t)(y - MESSAGE_PANEL_Y) * PANEL_AREA_WIDTH + (x - MESSAGE_PANEL_X);
    blit_copy(x, y, width, height, from, PANEL_AREA_WIDTH - width);
    // The data display's glass over it, cut to the box.
    const cockpit_gauge &glass = cockpit_gauges[GAUGE_DATA_DISPLAY];
    if (glass.pixels == nullptr)
        return;
    const int32_t left = std::max(x, glass.x), top = std::max(y, glass.y);
    const int32_t right = std::min(x + width, glass.x + glass.width);
    const int32_t bottom = std::min(y + height, glass.y + glass.height);
    if (right <= left || bottom <= top)
        return;
    blit_transparent(left, top, right - left, bottom - top,
                     glass.pixels + (size_t)(top - glass.y) * glass.width + (left - glass.x),
                     glass.width - (right - left));
}

void cockpit_refresh() { cockpit_refresh_request = 1; }

void cockpit_lamp_draw(int32_t lamp, int32_t lit)
{
    cockpit_picture &p = cockpit_lamps[lamp];
    if (p.lit == nullptr)
        return;
    blit_copy(p.x, p.y, p.width, p.height, lit ? p.lit : p.unlit, 0);
    p.flags = lit ? p.flags | COCKPIT_DRAWN_LIT : p.flags & ~COCKPIT_DRAWN_LIT;
}

void cockpit_lamp_set(int32_t lamp, int32_t lit)
{
    const int32_t drawn = cockpit_lamps[lamp].flags & COCKPIT_DRAWN_LIT;
    if (cockpit_refresh_request || drawn != (lit ? COCKPIT_DRAWN_LIT : 0))
        cockpit_lamp_draw(lamp, lit);
}

void matrix_rotation_y(int32_t angle, matrix3 *out)
{
    const int32_t s = trig_sine((uint32_t)angle), c = trig_cosine((uint32_t)angle);
    *out = {{{c, 0, s}, {0, 0x7fffffff, 0}, {-s, 0, c}}};
}
