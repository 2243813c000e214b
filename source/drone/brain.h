// Soldier action states and their targets: the war model's searches find
// them, the drone weapons fire at them.
#pragma once
#include "source/drone/dweapon.h"
#include "source/warmodel/warsearch.h"
#include "source/weapons/dfire.h"
