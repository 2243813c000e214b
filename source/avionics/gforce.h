// G effects: high positive G darkens the screen (black-out), strong
// negative G reddens it (red-out) and hypoxia after a cabin pressure loss
// darkens it too, through two palette fades that the ejection drives as
// well. Alt+8 switches the G effects off and on.
#pragma once
#include <cstdint>

struct key_handler;
struct palette_effect;

struct gforce_state_record {
    float blackout;          // B
    float redout;            // R
    float hypoxia;           // H
    int32_t enabled;         // the Alt+8 switch
    int32_t onset_set;       // an onset time is picked for the pressure loss
    int32_t onset_time;      // game_time at which the pressure loss becomes an oxygen failure
    palette_effect *redout_fade, *blackout_fade; // made at the first flight, kept
};
extern gforce_state_record gforce_state;

constexpr float GFORCE_REST_LEVEL = -0.6f;
constexpr float GFORCE_BUILD_LIMIT = 1.4f;
constexpr float GFORCE_HYPOXIA_LIMIT = 1.6f;
constexpr double GFORCE_FADE_CEILING = 0.95;
constexpr double GFORCE_LEVEL_LIMIT = 0.999;
enum : int32_t {
    GFORCE_KEY = 0x1009,          // Alt+8
    GFORCE_FADE_ORDER = 10000,
    GFORCE_REDOUT_KIND = 7,
    GFORCE_BLACKOUT_KIND = 8,
    GFORCE_ONSET_DELAY = 24000,   // ticks, plus a random 0-32767
    GFORCE_OXYGEN_ALTITUDE = 3072000, // 12,000 ft
    GFORCE_THOUSAND_FEET = 256000
};

// Sets a fade's level from a float held to 0..0.999 (applied with the next
// palette update).
void gforce_set_blackout(double level);
void gforce_set_redout(double level);
// A level as a fade takes it: limited to 0..0.999 (NaN as 0), times 2^31,
// truncated.
int32_t gforce_fade_level(double level);

// G effects: flight start and end, the Alt+8 key, and one frame.
void gforce_init();
void gforce_clear();
int32_t gforce_toggle_key(int32_t code, key_handler *node);
void gforce_update();
