// The front-end screen tree.
#pragma once

struct ui_object;

// The root of every front-end screen; null until the screens are built.
extern ui_object *menu_root;
