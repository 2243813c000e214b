/*
 * Supplies the drawer for depth type 8, which ignores its entry.
 */
#include "library/3dvisual/fireball.h"

void fireball_draw(depth_entry *) {}
