// Ships and carrier decks.
#pragma once
#include "library/3dvisual/view.h"

// The placement of the player's aircraft on a carrier deck, relative to the
// carrier; the player's object points at it.
extern obj_position ship_player_placement;

// Mission reset: no carriers.
void ship_reset();
// The player's drone is parked on a deck: it takes its slot and the flight
// model starts it there.
void ship_start_user();
