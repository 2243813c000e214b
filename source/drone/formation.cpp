// A lead drone grown into its formation: row 0's type for the lead drone, a
// member of the row's type for each further row.
#include "source/drone/formation.h"

#include "source/drone/drone.h"
#include "source/drone/dworld.h"

void drone_set_formation(drone *d, int32_t n)
{
    if (!formation_check(n))
        return;
    d->formation = n;
    drone_free_members(d);
    if (n == 0) {
        if (d->drone_class == DRONE_CLASS_SOLDIER)
            drone_world.human_state_no_formation(d);
        return;
    }
    const formation &f = *formation_table[n];
    drone_set_object_type(d, f.rows[0].object_type);
    for (int32_t r = 1; r < f.count; r++) {
        // The pool's own fatal error stops a formation that outgrows it.
        drone *m = drone_add_member(d);
        if (m == nullptr)
            return;
        drone_set_object_type(m, f.rows[r].object_type);
        if (m->drone_class == DRONE_CLASS_SOLDIER)
            drone_world.human_state_join_formation(m, d);
    }
}
