// The threat warning.
#pragma once
#include <cstdint>

// The cockpit lamp bits of the avionics.
enum : int32_t {
    AVIONICS_LAMP_SURFACE_THREAT = 0x04, // surface threat seen while airborne
    AVIONICS_LAMP_AIR_THREAT = 0x20      // air threat (or a class-4 threat)
};
extern int32_t avionics_lamps;

// Returns the threat warning's block (flight end; the cockpit art frees it).
void threat_warning_free();
// Draws the threat symbols into the current 2D view.
void threat_display_draw();
// Files the target in the player's threat-display slot that its type and
// bearing call for (adds it or moves it).
struct target_record;
void threat_update_one(target_record *target);
