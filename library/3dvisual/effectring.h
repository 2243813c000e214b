// The static rings of the effect and decoration pools (ground marks,
// explosions, smoke, haze, fragments): a fixed number of records and a
// write position that moves on after each addition and wraps to the first
// slot, so a full ring overwrites its oldest record without a report.
#pragma once
#include <cstdint>

template <class Record, int32_t Size> struct effect_ring {
    Record slots[Size];
    int32_t next; // the slot the next addition takes

    static constexpr int32_t size = Size;

    // The next slot; the write position moves on.
    Record &take()
    {
        Record &r = slots[next];
        next = (next + 1) % Size;
        return r;
    }
    // Every slot becomes the empty record; the write position the first.
    void clear(const Record &empty = {})
    {
        for (Record &r : slots)
            r = empty;
        next = 0;
    }
};
