// Steppers (UI_SPIN): a digit wheel over the caller's value. Kind words:
// step, -, minimum, maximum; the value through its pointer. The digit shown
// is (value / step) mod 10. An open stepper is 9 pixels taller above and
// below, with an up zone and a down zone.
#pragma once
#include <cstdint>

#include "library/ui/object.h"

constexpr int32_t SPIN_ZONE = 9;
constexpr int32_t SPIN_FIRST_REPEAT = 100; // ticks from a press to the first repeat
constexpr int32_t SPIN_REPEAT = 20;        // ticks between repeats

// The digit shown (0 while the stepper has no value or no step).
int32_t spin_digit(const ui_object *object);
// Closes every open stepper among the siblings of the object (and itself).
void spin_close_siblings(ui_object *object);

void spin_event(ui_object *object, input_event *event);
void spin_draw(ui_object *object);
