// Fireballs: the program keeps none (nothing would start them), so nothing
// lists the depth type they would be drawn as.
#pragma once

struct depth_entry;

// The drawer of depth type 8: draws nothing.
void fireball_draw(depth_entry *entry);
