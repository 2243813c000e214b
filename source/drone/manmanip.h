// Soldier figures: the movement files and their posing in the 3D view.
#pragma once
#include <cstdint>

struct obj_instance;

void manmanip_load_all();
// The renderer's object hook: poses a soldier figure before it is drawn.
void human_draw_hook(obj_instance *instance, int32_t lod_steps);
