// Text objects: the owned texts of the text-bearing kinds, and the UI_TEXT
// kind that shows multi-line texts and lists: lines broken at newlines (and
// with word wrap at spaces), a first shown line, selected lines and a
// one-pixel shadow. Texts may come from files, whole or as one section
// introduced by a line beginning with "#".
#pragma once
#include <cstdint>

#include "library/ui/object.h"

constexpr int32_t TEXT_MAX_SELECT_LINE = 8191;

void object_set_text(ui_object *object, const char *text);
void object_append_text(ui_object *object, const char *text);
void object_set_text_from_file(ui_object *object, const char *path);
void object_set_text_from_file_index(ui_object *object, const char *path, const char *key);
void object_layout_text(ui_object *object);
void object_set_line_selected(ui_object *object, int32_t line, int32_t selected);
void object_show_text_offset(ui_object *object, int32_t offset);
// After layout: the start of the line, or null beyond the line count.
const char *text_line_start(ui_object *object, int32_t line);
// The draw handler of UI_TEXT and the shadowed labels of the button kinds.
void text_draw(ui_object *object);
// The layout handler of UI_TEXT: sizes the object to its text.
void text_size_layout(ui_object *object);
// Frees the text, the line-start table and the selection bitmap.
void object_free_text(ui_object *object);

// Finds the section of a text (length bytes, CR characters already
// dropped) under the first heading that begins with key: begin is the
// character after the heading's line, end the next heading at a line start
// (or the length). 0 when no heading matches.
int32_t text_find_section(const char *text, int32_t length, const char *key, int32_t *begin, int32_t *end);
