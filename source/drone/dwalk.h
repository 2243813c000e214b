// Walks over the drones of the mission, in mission order: the lead drones
// of each task in list order, each followed by its formation members.
#pragma once
#include "source/drone/drone.h"

template <typename Visit> void drone_each_of_task(task *t, Visit visit)
{
    for (drone *lead = t->first_drone; lead != nullptr; lead = lead->next) {
        visit(lead);
        for (drone *m = lead->first_member; m != nullptr; m = m->next)
            visit(m);
    }
}

template <typename Visit> void drone_each(Visit visit)
{
    for (task *t = task_list; t != nullptr; t = t->next)
        drone_each_of_task(t, visit);
}
