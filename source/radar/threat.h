// The threat warning.
#pragma once
#include <cstdint>

// The cockpit lamp bits of the avionics.
enum : int32_t {
    AVIONICS_LAMP_RADAR = 0x01,          // the radar transmits
    AVIONICS_LAMP_AUTO_ECM = 0x02,       // automatic ECM on
    AVIONICS_LAMP_SURFACE_THREAT = 0x04, // surface threat seen while airborne
    AVIONICS_LAMP_AIR_THREAT = 0x20      // air threat (or a class-4 threat)
};
extern int32_t avionics_lamps;

// Flight start: the threat warning's block.
void threat_warning_init();
// Every half second of simulated time: the threat list emptied, then the
// threats re-binned (new ones are called out by threat_call_clock).
void threat_list_empty();
void threat_warning_update();
// The soonest missile's time to impact (12000 with none); the frame's
// missile lists cleared.
int32_t threat_missile_soonest();
void threat_missiles_clear();
// Returns the threat warning's block (flight end; the cockpit art frees it).
void threat_warning_free();
// Draws the threat symbols into the current 2D view.
void threat_display_draw();
// Files the target in the player's threat-display slot that its type and
// bearing call for (adds it or moves it).
struct target_record;
void threat_update_one(target_record *target);

struct weapon_round;
// A missile homes on the player: filed with its time to impact.
void threat_missile_launch(weapon_round *round, int32_t time);
// Set while the anti-radiation missile is selected: the threat warning
// owns the designation. A step request (1 next, 2 previous) through its
// emitters.
extern int32_t arm_threat_targeting;
extern int32_t threat_step_request;
