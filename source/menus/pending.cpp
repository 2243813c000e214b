// Stand-ins for the front end's parts that are not built yet: each does
// nothing and answers the neutral value until its module replaces it.
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"
#include "source/menus/network.h"
#include "source/menus/takeoff.h"
#include "source/menus/twoplayer.h"

// The two-player screen after a flight.
void netlobby_return() {}

// The front end around a flight.
void twoplayer_game_mode_reset() {}
