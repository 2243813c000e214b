// The flight thread: flight start and shutdown.
#pragma once

// Puts the player's failure flags back to their flight-start state.
void failure_flags_clear();
// Clears the warning word but its top byte.
void warning_flags_clear();
