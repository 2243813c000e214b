// The debriefing.
#pragma once
#include <cstdint>

// Flight start: the debrief records go; after a quick flight the objects the
// flight changed come back; after any other the debriefing is shown.
void debrief_free_records();
void debrief_restore_objects();
void debrief_evaluate();
