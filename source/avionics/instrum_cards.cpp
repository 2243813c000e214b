// The cockpit instruments with moving cards and balls: the attitude ball
// with its ILS bars, the threat panel, the compass card, the standby ball,
// the horizontal situation indicator; and the time-acceleration badge.
#include <algorithm>
#include <cstring>

#include "library/3dvisual/sky.h"
#include "library/graphics/blit.h"
#include "library/graphics/line.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/graphics/setmblk.h"
#include "library/graphics/text.h"
#include "library/graphics/view.h"
#include "library/maths/trig.h"
#include "source/avionics/avionics.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/ils.h"
#include "source/avionics/instrum.h"
#include "source/avionics/instrum_p.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/nightvis.h"
#include "source/radar/radar.h"
#include "source/radar/threat.h"
#include "source/weapons/damage.h"

namespace {

// Draws the moving parts of the cockpit gauges each frame: the attitude and standby balls through
// the horizon renderer, the ILS bars, the threat panel and its lamps, a compass card that slides
// sideways with the heading, the situation indicator's turning rose with its bearing needle and
// digit drums, and a time-acceleration badge in the screen's top left corner. The balls, compass
// and situation indicator first check their art and screen box. They then draw their moving layer
// inside instrument_view_over's clipped view, give the full clip back with screen_clip_full, and
// draw the bezel art last so it lies on top. The ECM draw and the indicator's failure noise keep
// their state in instrument_state.
constexpr uint32_t DEGREE = INSTRUMENT_DEGREE;
constexpr uint32_t TEN_DEGREES = 10 * DEGREE;

// The ILS bars: full deflection, the glideslope's rest offset and stops.
constexpr int32_t LOCALIZER_STOP = 838860;
// Deviations are 1.31 fractions: a full 1.0 (2^31) moves a bar by LOCALIZER_STOP. The glideslope
// bar rests GLIDESLOPE_SHIFT below centre, and its two stops are not symmetric.
constexpr int32_t GLIDESLOPE_SHIFT = 10485, GLIDESLOPE_LOW = -849345, GLIDESLOPE_HIGH = 828375;

// The compass card: nine ticks 10 degrees apart, their rows (view units).
constexpr int32_t COMPASS_TICKS = 9, COMPASS_TICK_SPACING = 346030;
constexpr int32_t COMPASS_TICK_LOW = 314572, COMPASS_TICK_HIGH = 419429;
constexpr int32_t GLYPH_ADVANCE = 4; // the panel font's 3-pixel glyphs and a gap

// The situation indicator (chosen): the rose's ticks every 10 degrees
// (long every 30) and the label ring, in view units; the bezel's inner
// border; the bearing drums at its top left, the range drums at its top
// right (HSI_DIGITS_X/Y of the art: 6 and 4 pixels in).
constexpr int32_t ROSE_TICK_OUTER = 0xf0000, ROSE_TICK_INNER = 0xe0000, ROSE_LONG_TICK_INNER = 0xd0000;
constexpr int32_t ROSE_LABEL_RADIUS = 0xa8000;
constexpr int32_t HSI_BORDER = 2, HSI_DRUM_INSET_X = 6, HSI_DRUM_INSET_Y = 4, HSI_DRUMS = 3;
// A waypoint range divided by this gives the whole miles shown on the range drums, so 4,666,368
// reads 003.
constexpr int32_t RANGE_UNITS_PER_MILE = 1555456;

// The ECM failure's draw and the situation indicator's noise: the C
// library formula.
constexpr uint32_t LCG_MULTIPLIER = 1103515245, LCG_INCREMENT = 12345;
constexpr int32_t ECM_KEEP_LIMIT = 70;

// One step of the generator from the given seed, leaving the shared seed untouched; the result is
// 15 bits, 0..32767.
uint32_t lcg_value(uint32_t seed) { return ((seed * LCG_MULTIPLIER + LCG_INCREMENT) >> 16) & 0x7fff; }

uint32_t noise()
{
    // Advances the seed kept in instrument_state, so each call gives the next value; the top 15
    // bits of the new seed are returned.
    instrument_state.random_seed = instrument_state.random_seed * LCG_MULTIPLIER + LCG_INCREMENT;
    return (instrument_state.random_seed >> 16) & 0x7fff;
}

// (r x sin a, r x cos a): a point r from the middle at angle a (clockwise
// from straight up).
void polar(uint32_t angle, int32_t r, int32_t *x, int32_t *y)
{
    *x = (int32_t)(((int64_t)r * trig_sine(angle)) >> 31);
    *y = (int32_t)(((int64_t)r * trig_cosine(angle)) >> 31);
}

void fill(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour)
{
    // Nothing is drawn unless the whole box is on screen; the colour index is repeated into all
    // four bytes of the fill word.
    if (instrument_fits(x, y, width, height))
        rect_fill(instrument_colour_word(colour), x, y, width, height);
}

// Three drums of the digits of a value 0..999 (taken modulo 1,000).
void three_drums(int32_t x, int32_t y, int32_t value, int32_t roll)
{
    // Negative values show as 000, and 1,234 shows 234. For example, 347 gives the digits 3, 4 and
    // 7.
    const int32_t v = std::max(value, 0) % 1000;
    const int32_t digits[HSI_DRUMS] = {v / 100, v / 10 % 10, v % 10};
    instrument_drums(&cockpit_gauges[GAUGE_HSI_DIGITS], x, y, digits, HSI_DRUMS, roll);
}

// ---- The badge ----

// A filled box clipped to the clip window, into the current screen or the
// board's frame buffer.
void badge_box(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour)
{
    // The box is cut to the current clip window; a box wholly outside leaves x1 > x2 or y1 > y2,
    // so the loops draw nothing.
    const clip_rect c = clip_window;
    const int32_t x1 = std::max(x, c.x1), y1 = std::max(y, c.y1);
    const int32_t x2 = std::min(x + width - 1, c.x2), y2 = std::min(y + height - 1, c.y2);
    // Only the colour's low byte picks the palette word.
    const uint32_t word = palette_words[colour & 0xff];
    if (gfx_glide_mode)
        lfb_sync_rows(y1, y2);
    for (int32_t py = y1; py <= y2; py++)
        for (int32_t px = x1; px <= x2; px++) {
            // In glide mode each pixel takes the palette's 32-bit word, copied at four bytes a
            // pixel along the frame buffer's row stride; otherwise the 8-bit index goes straight
            // into the screen row.
            if (gfx_glide_mode)
                std::memcpy(lfb_pixels + (intptr_t)py * lfb_stride + 4 * px, &word, 4);
            else
                screen_rows[py][px] = (uint8_t)colour;
        }
}

// The badge sits two pixels in from the top left, with one pixel of box around its glyphs.
constexpr int32_t BADGE_X = 2, BADGE_Y = 2, BADGE_PAD = 1;
} // namespace

int32_t instrument_localizer_bar(int32_t deviation, int32_t flagged)
{
    // A failed localizer parks the bar at its left stop. Otherwise a deviation of 2^30 (half
    // scale) gives 419,430.
    if (flagged)
        return -LOCALIZER_STOP;
    const int64_t x = (int64_t)deviation * LOCALIZER_STOP / (1LL << 31);
    return (int32_t)std::clamp<int64_t>(x, -LOCALIZER_STOP, LOCALIZER_STOP);
}

int32_t instrument_glideslope_bar(int32_t deviation, int32_t flagged)
{
    // A failed glideslope parks the bar at its low stop. A centred beam (deviation 0) gives
    // -10,485, and the result is held between the two stops.
    if (flagged)
        return GLIDESLOPE_LOW;
    const int64_t y = (int64_t)deviation * LOCALIZER_STOP / (1LL << 31) - GLIDESLOPE_SHIFT;
    return (int32_t)std::clamp<int64_t>(y, GLIDESLOPE_LOW, GLIDESLOPE_HIGH);
}

void instrument_attitude()
{
    const cockpit_gauge &bezel = cockpit_gauges[GAUGE_ATTITUDE_BEZEL];
    // Missing art or a bezel partly off screen skips the whole instrument.
    if (bezel.pixels == nullptr || !instrument_fits(bezel.x, bezel.y, bezel.width, bezel.height))
        return;
    // Under requested night vision the ground takes the night colour and the shade glyph is left
    // out.
    const bool night = (night_vision_word & NIGHT_VISION_REQUESTED) != 0;
    horizon_draw_in_view_ext(bezel.x, bezel.y, bezel.width, bezel.height, player_position,
                             night ? INSTRUMENT_NIGHT_GROUND : INSTRUMENT_ATTITUDE_GROUND, INSTRUMENT_ATTITUDE_SKY);
    if (!night) {
        const cockpit_gauge &shade = cockpit_gauges[GAUGE_ATTITUDE_SHADE];
        blit_add_glyph(0, shade.y, shade.x, &shade);
    }
    // The bars are drawn in the bezel's view, where ±0x100000 spans the box, so both stops lie
    // inside it: the localizer bar is vertical at x and the glideslope bar is horizontal at y.
    instrument_view_over(GAUGE_ATTITUDE_BEZEL);
    const int32_t x = instrument_localizer_bar(cockpit_data.localizer_deviation, ils_localizer_flag);
    const int32_t y = instrument_glideslope_bar(cockpit_data.glideslope_deviation, ils_glideslope_flag);
    draw_line(x, -INSTRUMENT_NEEDLE_LENGTH, x, INSTRUMENT_NEEDLE_LENGTH, INSTRUMENT_NEEDLE);
    draw_line(-INSTRUMENT_NEEDLE_LENGTH, y, INSTRUMENT_NEEDLE_LENGTH, y, INSTRUMENT_NEEDLE);
    // The full clip comes back before the bezel art is drawn transparently over the ball and the
    // bars.
    screen_clip_full();
    instrument_gauge_draw(GAUGE_ATTITUDE_BEZEL, true);
}

void instrument_standby_attitude()
{
    const cockpit_gauge &face = cockpit_gauges[GAUGE_STANDBY];
    if (face.pixels == nullptr || !instrument_fits(face.x, face.y, face.width, face.height))
        return;
    // The standby ball has no night colours, bars or shade: only the horizon, then the face art on
    // top.
    horizon_draw_in_view(face.x, face.y, face.width, face.height, player_position, INSTRUMENT_CLEAR,
                         INSTRUMENT_STANDBY_SKY);
    screen_clip_full();
    instrument_gauge_draw(GAUGE_STANDBY, true);
}

void instrument_threat_display()
{
    // The panel art is drawn opaque first, so the threat symbols land on a fresh background inside
    // its view.
    instrument_gauge_draw(GAUGE_THREAT_DISPLAY, false);
    instrument_view_over(GAUGE_THREAT_DISPLAY);
    threat_display_draw();
    screen_clip_full();
    // Lamps 1, 4 and 5 change rarely; the others are drawn every frame.
    for (int32_t k = 0; k < COCKPIT_THREAT_LAMPS; k++) {
        // Bit k of avionics_lamps lights lamp k; indexes 0, 3 and 4 are the lamps counted as 1, 4
        // and 5 above.
        const int32_t lit = (avionics_lamps >> k) & 1;
        if (k == 0 || k == 3 || k == 4)
            cockpit_lamp_set(LAMP_THREAT_FIRST + k, lit);
        else
            cockpit_lamp_draw(LAMP_THREAT_FIRST + k, lit);
    }
    // An ecm_value below zero means no draw yet. The draw is lcg_value of game_time modulo 100, so
    // it lies in 0..99, and it is kept. Values 0..70 reset the automatic ECM on every frame that
    // it is on.
    if (failure_flags[FAILURE_ECM_BYTE] & FAILURE_ECM_BIT) {
        // One draw per flight decides whether the failed ECM keeps working.
        if (instrument_state.ecm_value < 0)
            instrument_state.ecm_value = (int32_t)(lcg_value((uint32_t)game_time) % 100);
        if (instrument_state.ecm_value <= ECM_KEEP_LIMIT && radar_auto_ecm)
            radar_auto_ecm_reset();
    }
}

void instrument_threat_off()
{
    // When off, the panel shows only its art and every threat lamp is set dark.
    instrument_gauge_draw(GAUGE_THREAT_DISPLAY, false);
    for (int32_t k = 0; k < COCKPIT_THREAT_LAMPS; k++)
        cockpit_lamp_set(LAMP_THREAT_FIRST + k, 0);
}

void instrument_compass()
{
    const cockpit_gauge &bezel = cockpit_gauges[GAUGE_COMPASS_BEZEL];
    if (bezel.pixels == nullptr || !instrument_fits(bezel.x, bezel.y, bezel.width, bezel.height))
        return;
    fill(bezel.x, bezel.y, bezel.width, bezel.height, INSTRUMENT_CLEAR);
    instrument_view_over(GAUGE_COMPASS_BEZEL);
    const uint32_t heading = (uint32_t)cockpit_data.heading;
    // Example: a heading of 47.5 degrees gives degrees 47 and base 0, so the nine ticks stand for
    // 0..80, with 40 in the middle slot.
    const int32_t degrees = (int32_t)(heading / DEGREE) % 360;
    const int32_t base = degrees - degrees % 10 - 40;
    // The card moves by the heading's part past its last 10 degrees.
    const uint64_t past = (uint64_t)(degrees % 10) * DEGREE + heading % DEGREE;
    // Continuing the example, 7.5 degrees past 40 shifts the card by 0.75 of a tick spacing, about
    // 259,522, so tick 40 sits left of centre and the centre reads 47.5.
    const int32_t shift = (int32_t)(past * COMPASS_TICK_SPACING / TEN_DEGREES);
    const int32_t *offsets = instrument_state.compass_offsets;
    for (int32_t i = 0; i < COMPASS_TICKS; i++) {
        const int32_t x = (i - 4) * COMPASS_TICK_SPACING - shift;
        draw_line(x, COMPASS_TICK_LOW, x, COMPASS_TICK_HIGH, INSTRUMENT_MARKS);
        // A base below zero wraps: a heading of 5 gives base -40, and the first tick is 320.
        const int32_t angle = ((base + 10 * i) % 360 + 360) % 360;
        // Only ticks at multiples of 30 degrees carry a label.
        if (angle % 30 != 0)
            continue;
        char label[3] = {};
        switch (angle) {
        case 0: label[0] = 'N'; break;
        case 90: label[0] = 'E'; break;
        case 180: label[0] = 'S'; break;
        case 270: label[0] = 'W'; break;
        // Other multiples of 30 show the angle in tens: 30 as 3, 120 as 12.
        default:
            if (angle >= 100) {
                label[0] = (char)('0' + angle / 100);
                label[1] = (char)('0' + angle / 10 % 10);
            } else {
                label[0] = (char)('0' + angle / 10);
            }
        }
        int32_t sx, sy;
        view2d_world_to_screen(x, COMPASS_TICK_HIGH, &sx, &sy);
        // One- and two-character labels take their own x offset from compass_offsets, and all sit
        // offsets[2] from the tick's top end; glyphs step GLYPH_ADVANCE pixels.
        int32_t lx = sx + (label[1] ? offsets[1] : offsets[0]);
        for (const char *c = label; *c; c++, lx += GLYPH_ADVANCE)
            glyph_draw_3x5(*c, lx, sy + offsets[2], INSTRUMENT_MARKS);
    }
    screen_clip_full();
    instrument_gauge_draw(GAUGE_COMPASS_BEZEL, true);
    const cockpit_gauge &shade = cockpit_gauges[GAUGE_COMPASS_SHADE];
    blit_add_glyph(INSTRUMENT_CLEAR, shade.y, shade.x, &shade);
}

void instrument_hsi()
{
    const cockpit_gauge &bezel = cockpit_gauges[GAUGE_HSI_BEZEL];
    if (bezel.pixels == nullptr || !instrument_fits(bezel.x, bezel.y, bezel.width, bezel.height))
        return;
    uint32_t heading = (uint32_t)cockpit_data.heading, bearing = (uint32_t)cockpit_data.waypoint_bearing;
    // A negative range counts as zero.
    int64_t range = std::max(cockpit_data.waypoint_range, 0);
    if (failure_flags[FAILURE_HSI_BYTE] & FAILURE_HSI_BIT) {
        // Under the HSI failure the heading and bearing become random 15-bit values moved to the
        // top of the angle. The range is multiplied by 0, 1 or 2, plus 0..299 units, and each
        // noise call advances the shared seed.
        heading = noise() << 17;
        bearing = noise() << 17;
        range = range * (noise() % 3) + noise() % 300;
    }
    // The rose, turned by minus the heading.
    fill(bezel.x + HSI_BORDER, bezel.y + HSI_BORDER, bezel.width - 2 * HSI_BORDER, bezel.height - 2 * HSI_BORDER,
         INSTRUMENT_CLEAR);
    instrument_view_over(GAUGE_HSI_BEZEL);
    // Turning the view by minus the heading puts the current heading at the top of the rose.
    view2d_set_angle(0u - heading);
    for (int32_t k = 0; k < 36; k++) {
        int32_t x1, y1, x2, y2;
        polar(k * TEN_DEGREES, ROSE_TICK_OUTER, &x1, &y1);
        // Every third tick, one each 30 degrees, reaches further in.
        polar(k * TEN_DEGREES, k % 3 == 0 ? ROSE_LONG_TICK_INNER : ROSE_TICK_INNER, &x2, &y2);
        draw_line(x1, y1, x2, y2, INSTRUMENT_MARKS);
    }
    const cockpit_gauge &labels = cockpit_gauges[GAUGE_HSI_LABELS];
    if (labels.pixels != nullptr && labels.width > 0) {
        // The labels are COCKPIT_LABEL_COUNT images of COCKPIT_LABEL_BYTES each, one per 30
        // degrees; the height is that byte size divided by the art's width.
        const int32_t w = labels.width, h = COCKPIT_LABEL_BYTES / w;
        for (int32_t k = 0; k < COCKPIT_LABEL_COUNT; k++) {
            int32_t x, y, sx, sy;
            polar(k * 3 * TEN_DEGREES, ROSE_LABEL_RADIUS, &x, &y);
            view2d_world_to_screen(x, y, &sx, &sy);
            sx -= w / 2;
            sy -= h / 2;
            // A label is drawn only when its whole box lies inside the bezel and on screen, with
            // colour 0 transparent.
            if (sx >= bezel.x && sy >= bezel.y && sx + w <= bezel.x + bezel.width &&
                sy + h <= bezel.y + bezel.height && instrument_fits(sx, sy, w, h))
                blit_transparent(sx, sy, w, h, labels.pixels + k * COCKPIT_LABEL_BYTES, 0);
        }
    }
    screen_clip_full();
    instrument_gauge_draw(GAUGE_HSI_BEZEL, true);
    // The waypoint's bearing from the nose: needle and drums.
    const uint32_t relative = bearing - heading;
    // The view is set up again at angle 0, so the needle turns by the relative bearing alone.
    instrument_view_over(GAUGE_HSI_BEZEL);
    instrument_needle(relative, INSTRUMENT_NEEDLE_LENGTH, INSTRUMENT_NEEDLE);
    screen_clip_full();
    // The fraction of a degree in tenths (0..9) rolls the last drum part way: a relative bearing
    // of 123.5 degrees shows 1, 2, 3 with a roll of 5 tenths of COCKPIT_DIGITS_SHORT.
    const int32_t tenths = (int32_t)((uint64_t)(relative % DEGREE) * 10 / DEGREE);
    three_drums(bezel.x + HSI_DRUM_INSET_X, bezel.y + HSI_DRUM_INSET_Y, (int32_t)(relative / DEGREE) % 360,
                tenths * COCKPIT_DIGITS_SHORT / 10);
    // The range drums are right-aligned by the width of three digit images; the range in whole
    // miles is capped before three_drums takes it modulo 1,000.
    const int32_t drum_width = cockpit_gauges[GAUGE_HSI_DIGITS].width * HSI_DRUMS;
    three_drums(bezel.x + bezel.width - HSI_DRUM_INSET_X - drum_width, bezel.y + HSI_DRUM_INSET_Y,
                (int32_t)std::min<int64_t>(range / RANGE_UNITS_PER_MILE, INT32_MAX), 0);
}

void time_accel_badge()
{
    // No badge at normal or slower rates.
    if (time_accel <= 1)
        return;
    // Returns when there is nothing to draw into: the frame buffer in glide mode, the screen rows
    // otherwise.
    if (gfx_glide_mode ? lfb_pixels == nullptr : screen_rows == nullptr)
        return;
    char digits[12];
    int32_t n = 0;
    // Rates above 99 show as 99; digits are collected least significant first, so 16 yields '6',
    // '1' and n = 2.
    for (int32_t v = std::min(time_accel, 99); v > 0; v /= 10)
        digits[n++] = (char)('0' + v % 10);
    // Five-pixel glyph rows plus padding above and below make the box 7 pixels high.
    const int32_t height = 5 + 2 * BADGE_PAD;
    // One box behind the "x", one behind the digits.
    badge_box(BADGE_X, BADGE_Y, GLYPH_ADVANCE + 2 * BADGE_PAD, height, INSTRUMENT_BADGE_BOX);
    // The digits box starts just right of the x box, at 8.
    const int32_t digits_x = BADGE_X + GLYPH_ADVANCE + 2 * BADGE_PAD;
    badge_box(digits_x, BADGE_Y, n * GLYPH_ADVANCE + 2 * BADGE_PAD, height, INSTRUMENT_BADGE_BOX);
    glyph_draw_3x5('x', BADGE_X + BADGE_PAD, BADGE_Y + BADGE_PAD, INSTRUMENT_BADGE_TEXT);
    // Digits are drawn in reverse order of collection, so 16 reads 1 then 6.
    for (int32_t k = 0; k < n; k++)
        glyph_draw_3x5(digits[n - 1 - k], digits_x + BADGE_PAD + k * GLYPH_ADVANCE, BADGE_Y + BADGE_PAD,
                       INSTRUMENT_BADGE_TEXT);
}
