// What the sample payload files say of each payload weapon and pylon, for
// the writers and the mission check.
#pragma once
#include <cstdint>
#include <string>

struct wpn_record {
    int32_t weight; // lb a store
    std::string description, short_text;
    int32_t salvo;
};

// Payload weapon id 0-26 (26 none): the weapon table's weight and name for
// ids 0-19, the pods' own for 20-25.
wpn_record wpn_record_of(int32_t id);
// The most of weapon id 0-25 that pylon 0-10 carries; 0 when it cannot
// (or outside the ranges).
int32_t pylon_capacity(int32_t pylon, int32_t id);
