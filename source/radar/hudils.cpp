// The head-up display's approach symbols in the ILS mode: the angle-of-attack
// bracket, the vertical-velocity scale, the localizer and glideslope bars and
// the steering cue toward the localizer.
#include <algorithm>

#include "source/avionics/avionics.h"
#include "source/avionics/ils.h"
#include "source/radar/hud_p.h"

namespace {

// The bracket tracks angle of attack only between AOA_LOW and AOA_LOW + AOA_SPAN, which is 11 to
// 15 degrees, and rests at the nearer end outside that band.
constexpr int64_t AOA_LOW = 131235112;  // 11 degrees
constexpr int64_t AOA_SPAN = 47721859;  // 4 degrees
// The climb rate at which the caret reaches either end of the scale, U040 from its origin.
constexpr int64_t CLIMB_FULL_SCALE = 512000; // 2000 ft a minute
// The heading error is held to ±CUE_LIMIT, and CUE_SCALE is the error that would move the cue a
// full U024. At the 9 degree limit the cue therefore stops at 0.9 × U024.
constexpr int64_t CUE_LIMIT = 107374182; // 9 degrees
constexpr int64_t CUE_SCALE = 119304647; // 10 degrees
constexpr uint32_t INTERCEPT = 0x20000000u; // 45 degrees
// The scale has 2 × VV_STEPS + 1 ticks, from -10 to +10 steps.
constexpr int32_t VV_STEPS = 10;

const int64_t U001 = hud_units(0.01), U015 = hud_units(0.15), U024 = hud_units(0.24), U025 = hud_units(0.25),
              U040 = hud_units(0.4);

// A 1.31 fraction of a HUD length.
int64_t fraction_of(int64_t fraction, int64_t length) { return fraction * length / 2147483648LL; }

// A solid bar for a valid signal and a dashed one for a flagged signal.
void bar_line(bool valid, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    if (valid)
        hud_line(x1, y1, x2, y2);
    else
        hud_dashed(x1, y1, x2, y2);
}

void aoa_bracket()
{
    // Example: 13 degrees gives (2/4) × 0.3 = 0.15, so the bracket is centred level with the
    // flight path marker. At 11 degrees or below it sits 0.15 lower, and at 15 degrees or above it
    // sits 0.15 higher.
    const int64_t c = std::clamp<int64_t>((cockpit_data.angle_of_attack - AOA_LOW) * hud_units(0.3) / AOA_SPAN, 0,
                                          hud_units(0.3));
    const int64_t x = hud_fpm_x - U015, y = hud_fpm_y + c - U015;
    const int64_t tick = hud_units(0.025);
    // A vertical stroke 0.15 left of the marker, with short ticks at both ends pointing right
    // toward it.
    hud_line(x, y + U015, x, y - U015);
    hud_line(x, y + U015, x + tick, y + U015);
    hud_line(x, y - U015, x + tick, y - U015);
}

void vertical_velocity_scale()
{
    const int64_t ox = hud_units(0.6), oy = hud_units(0.1);
    const int64_t step = hud_units(0.04);
    for (int32_t i = -VV_STEPS; i <= VV_STEPS; i++) {
        const int64_t y = oy + i * step;
        // i % 5 is also 0 for -5 and -10, so long ticks fall at -10, -5, 0, 5 and 10.
        const bool long_tick = i % 5 == 0;
        hud_line(ox, y, ox - (long_tick ? step : hud_units(0.02)), y);
    }
    // The cast makes the product 64-bit. Example: 256000 (half of full scale) puts the caret 0.2
    // above the origin.
    const int64_t e = std::clamp<int64_t>((int64_t)cockpit_data.climb_rate * U040 / CLIMB_FULL_SCALE, -U040, U040);
    hud_triangle(ox - hud_units(0.03), oy + e, ox - hud_units(0.055), oy + e - U025 / 10,
                 ox - hud_units(0.055), oy + e + U025 / 10);
}

void localizer_bar()
{
    // A zero flag means a valid signal. A flagged bar parks at the left end.
    const bool valid = ils_localizer_flag == 0;
    // The deviation is a 1.31 fraction, so ±2^31 maps to ±U024.
    const int64_t x = valid ? std::clamp(fraction_of(cockpit_data.localizer_deviation, U024), -U024, U024) : -U024;
    const int64_t y = -U040;
    // The turn about the boresight keeps the bar square to the horizon. It stays in force until
    // hud_turn_reset, so the block ends with that call.
    hud_turn_about(0, HUD_BORESIGHT_Y, cockpit_data.roll);
    bar_line(valid, x, y + U025, x, y - U025);
    for (int64_t at : {U025, U025 / 2, (int64_t)0, -U025 / 2, -U025})
        hud_line(x - U001, y + at, x + U001, y + at);
    hud_turn_reset();
}

void glideslope_bar()
{
    const bool valid = ils_glideslope_flag == 0;
    // The bar moves ±0.24 about y = -0.4, between -0.64 and -0.16. A flagged bar parks at the
    // bottom.
    const int64_t y = valid ? std::clamp(fraction_of(cockpit_data.glideslope_deviation, U024) - U040,
                                         -hud_units(0.64), -hud_units(0.16))
                            : -hud_units(0.64);
    hud_turn_about(0, HUD_BORESIGHT_Y, cockpit_data.roll);
    bar_line(valid, -U025, y, U025, y);
    for (int64_t at : {-U025, -U025 / 2, (int64_t)0, U025 / 2, U025})
        hud_line(at, y - U001, at, y + U001);
    hud_turn_reset();
}

void steering_cue()
{
    const ils_beacon_slot *beacon = ils_current_beacon();
    // The cue is drawn only when ils_steering_cue is 1 and a beacon is current.
    if (ils_steering_cue != 1 || beacon == nullptr)
        return;
    // The intercept heading is 45 degrees off the beacon heading, on the side given by
    // localizer_side. The unsigned sum wraps through north.
    const uint32_t intercept =
        cockpit_data.localizer_side > 0 ? (uint32_t)beacon->heading + INTERCEPT : (uint32_t)beacon->heading - INTERCEPT;
    // The wrapped difference read as int32 gives the signed error the short way round. That error
    // is then held to ±9 degrees.
    const int64_t e = std::clamp<int64_t>((int32_t)(intercept - (uint32_t)cockpit_data.heading), -CUE_LIMIT, CUE_LIMIT);
    const int64_t d = e * 2147483648LL / CUE_SCALE;
    const int64_t x = std::clamp(fraction_of(d, U024), -U024, U024);
    // The marker position is turned back by -roll. After the frame is turned by roll, the circle
    // lands on the marker, displaced along the horizon.
    int32_t fx = hud_fpm_x, fy = hud_fpm_y;
    hud_rotate_point(&fx, &fy, 0, HUD_BORESIGHT_Y, (int32_t)(0u - (uint32_t)cockpit_data.roll));
    hud_turn_about(0, HUD_BORESIGHT_Y, cockpit_data.roll);
    hud_circle(fx + x, fy, hud_units(0.03));
    hud_turn_reset();
}

} // namespace

void hud_draw_ils_symbols()
{
    aoa_bracket();
    vertical_velocity_scale();
    localizer_bar();
    glideslope_bar();
    steering_cue();
}
