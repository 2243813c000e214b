// Stand-ins for the front end's parts that are not built yet: each does
// nothing and answers the neutral value until its module replaces it.
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"
#include "source/menus/network.h"
#include "source/menus/takeoff.h"
#include "source/menus/twoplayer.h"

// Network lobby.
void netlobby_build() {}
void netlobby_enter(ui_object *, input_event *) {}
void netlobby_return() {}

// The front end around a flight.
