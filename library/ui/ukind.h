// The kinds' handler table: one row of layout, event and draw handlers per
// UI object kind. A null handler does nothing.
#pragma once
#include <cstdint>

#include "library/ui/object.h"

struct ui_kind_handlers {
    void (*layout)(ui_object *object);
    void (*event)(ui_object *object, input_event *event);
    void (*draw)(ui_object *object);
};
extern const ui_kind_handlers ui_kind_table[UI_KIND_COUNT];

// The handler of a kind, or null for a kind outside the table.
const ui_kind_handlers *ui_kind_of(const ui_object *object);
