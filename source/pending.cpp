// Stand-ins for parts of the simulator's core that are not built yet (the
// drone inspector's choice): each holds or gives the neutral value
// until its module replaces it.
#include "source/dispkeys.h"

int32_t inspector_task_number;
int32_t inspector_drone_number;
