// The ground war of the gameplay objects: the AAA guns and SAM launchers of
// the gameplay grid near the player keep or pick targets of the other side,
// turn toward them and fire.
#pragma once
#include <cstdint>

struct gameplay_object;

enum : int32_t {
    GNDWAR_SEARCH_LIMIT = 0x528000 // the farthest a search reaches (21,120 ft)
};

// The AAA and SAM objects around the player keep or pick targets and fire
// (the second step of the war model's step).
void gndwar_update();
// The objects of one sector (indices 0-63).
void gndwar_sector(int32_t sector_x, int32_t sector_z);
void gndwar_choose_target(gameplay_object *o, int32_t weapon);
void gndwar_fire(gameplay_object *o, int32_t weapon);
// Turns the object (and its ground object's model) toward its target.
void gndwar_aim(gameplay_object *o);
// War start: every object forgets the last flight's target (a drone record
// that may be gone), its next-fire time and its rounds fired.
void gndwar_start();
// The first and last-plus-one sector of the window scanned around a
// player's sector on one axis.
void gndwar_window(int32_t player_sector, int32_t *first, int32_t *end);
