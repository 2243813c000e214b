// The sample shape database: what each slot of "3DDATA\3DOBJS.BIN" holds.
// Slot = shape index = object type (0..1237). Every shape number a part of
// the system names has a shape here: the object types with their names, the
// weapons' round, store, pod, pylon and variant shapes, the part lists of
// the aircraft, soldiers and the player's Z44, the marks, craters and
// special ground objects the renderer names, and the renderer's own
// (1210, 1211, 1034, 633, 638). Slots that hold the makers' own parts
// (levels of detail, turrets, rotors, rubble, the Z44's fixed parts and the
// soldiers' limbs) are chosen from numbers nothing names; the table marks
// them "chosen". Sizes and colours throughout are chosen for the sample data.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/datakit/shape_kit.h"

struct shape_slot {
    int32_t index;
    std::string what;      // what the slot holds
    bool fixed_axis;
    std::function<void(shape_kit::shape_text &)> make;
};

constexpr int32_t SAMPLE_SHAPE_SLOTS = 1238;

// Every slot the sample data fills, in the order the table lists them.
std::vector<shape_slot> sample_shape_slots();

// The shape texts of every slot, as the compiler reads them.
std::vector<std::string> sample_shape_sources();
