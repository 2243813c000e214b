// The ground war of the gameplay objects (filled by the ground-war module).
#pragma once

// The AAA and SAM objects around the player keep or pick targets and fire
// (the second step of the war model's step).
void gndwar_update();
