// The star map of the world folder ("STARMAP.BIN").
#pragma once

// Loads the star map (world load with the data flag).
void starmap_load();
