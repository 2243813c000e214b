// Stand-ins for the war model's parts not built yet (the threat grid, the
// patrols, the battle cells and the ground war): each does nothing and
// gives the neutral answer until its module replaces it.
#include "source/warmodel/battle.h"
#include "source/warmodel/cap.h"
#include "source/warmodel/gndwar.h"
#include "source/warmodel/wthreat.h"

// The threat grid.
void threat_build(int32_t, int32_t, target_record *)
{
}

// Combat air patrols.
void cap_initialise()
{
}

void cap_get_target(drone *)
{
}

// Battle cells.
void battle_cells_init()
{
}

void battle_cells_update()
{
}

drone *war_random_live_drone(task *)
{
    return nullptr;
}

// The ground war.
void gndwar_update()
{
}
