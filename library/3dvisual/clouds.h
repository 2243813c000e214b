// Ground marks (scorch marks, oriented marks and craters on the terrain) and
// the cloud layer.
#pragma once

struct depth_entry;

// Empties both mark rings and prepares the drawing instance (world load).
void groundmark_init();
// Ages the scorch marks (once per effects tick).
void groundmark_age();
// Lists the visible marks (depth type 4).
void groundmark_add_to_depth_list();
// Draws one mark (depth type 4).
void groundmark_draw(depth_entry *entry);
// Draws one cloud polygon (depth type 9).
void cloud_poly_draw(depth_entry *entry);
