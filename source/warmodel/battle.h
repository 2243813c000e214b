// Battle cells and ground battles (filled by the battle module).
#pragma once

#include <cstdint>

struct drone;
struct task;

// Battle cells at take-off, and their per-step loop (the last step of the
// war model's step).
void battle_cells_init();
void battle_cells_update();
// A random live drone of the task (lead drones each followed by their
// members, in task order); null when none lives.
drone *war_random_live_drone(task *t);
