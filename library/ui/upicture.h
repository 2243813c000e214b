// Pictures of the picture-bearing kinds (toggle, push and picture buttons,
// picture): the raw chunks of an IFF file kept with the object and a
// picture screen decoded from them at the object's size; and the UI_PICTURE
// kind itself.
#pragma once
#include <cstdint>

#include "library/ui/object.h"

// Frees the old file name, chunk copies and picture screen and keeps a copy
// of the name (tag 59).
void picture_set_file(ui_object *object, const char *path);
// Reads the file's chunks when the object has a file; 1 when it has a body after.
int32_t picture_read(ui_object *object);
// A new picture screen of the object's size with the body decoded into it.
void picture_decode(ui_object *object);
// Reads and decodes as needed; the picture screen, or null when there is none.
struct screen_record *picture_ready(ui_object *object);
// Frees the chunk copies and the picture screen.
void picture_release(ui_object *object);
// The release walk: every UI_PICTURE visited that is not shown loses its
// chunk copies and picture screen.
void picture_cache_release(ui_object *object);
// The low-memory callback: the release walk from ui_root.
int32_t picture_low_memory(uint32_t size);
// Installs the part of the picture's palette chosen by the palette code into
// the palette shadow (without applying it).
void picture_install_palette(const ui_object *object);

// Kind handlers of UI_PICTURE.
void picture_event(ui_object *object, input_event *event);
void picture_draw(ui_object *object);
