// Stand-ins for the drone parts that are not built yet: each does nothing
// and gives the neutral answer until its module replaces it.
#include "source/drone/drone.h"
#include "source/drone/multidr.h"

// Drones of remote players.
const char *drone_player_name(const drone *)
{
    return nullptr;
}

void multidr_kill(drone *)
{
}

void multidr_send_launch(weapon_round *)
{
}

void multidr_send_chaff() {}
void multidr_send_flare() {}

void multidr_drone_killed(drone *) {}
void multidr_drone_respawn(drone *, int32_t) {}
void multidr_clear() {}
void multidr_allocate() {}
