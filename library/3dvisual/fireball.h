// Fireballs: a pool of self-splitting burning balls (nothing starts them).
#pragma once

struct depth_entry;

// Draws one fireball (depth type 8).
void fireball_draw(depth_entry *entry);
