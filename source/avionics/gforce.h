// G effects: the black-out and red-out fades, which the ejection drives too.
#pragma once

// Sets a fade's level from a float held to 0..0.999 (applied with the next
// palette update).
void gforce_set_blackout(double level);
void gforce_set_redout(double level);

// G effects: flight start and end, and one frame.
void gforce_init();
void gforce_clear();
void gforce_update();
