// The sky: the ground half-plane below the horizon, the upper sky with its
// gradient band, the cloud layer, and the sun, moon and stars.
#pragma once

// Resets the sky frame state (world load).
void sky_init();
// The ground half-plane or a full-screen colour (frame step 4).
void sky_draw();
// Upper sky, horizon band, cloud layer, sun or moon and stars (frame step 8).
void sky_draw_objects();
