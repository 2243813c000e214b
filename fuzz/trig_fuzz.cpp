// The trigonometric table files (library/maths/trig): the first byte
// chooses the table file the rest is written to, and whether it is cut or
// repeated to the table's exact length (which the loader takes as it
// stands) or left at its own length (which makes the loader build and write
// the table again). The tables are then read through every lookup.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "library/maths/trig.h"

namespace {

struct trig_target {
    const char *name;
    uint32_t entries;
};
const trig_target trig_targets[] = {
    {"SINCOS.TBL", SINE_TABLE_SIZE},
    {"ARCSIN.TBL", ARCSIN_TABLE_SIZE},
    {"ARCCOS.TBL", ARCCOS_TABLE_SIZE},
    {"ARCTAN.TBL", ARCTAN_TABLE_SIZE},
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    // Writes the four files once, so that every input changes one of them.
    fuzz_in_folder(trig_init);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const trig_target &target = trig_targets[data[0] & 3];
    std::vector<uint8_t> bytes(data + 1, data + size);
    if ((data[0] & 4) != 0 && !bytes.empty()) {
        std::vector<uint8_t> exact(target.entries * 4);
        for (size_t i = 0; i < exact.size(); i++)
            exact[i] = bytes[i % bytes.size()];
        bytes.swap(exact);
    }
    fuzz_write_file(target.name, bytes.data(), bytes.size());
    fuzz_in_folder(trig_init);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < 64; i++) {
        uint32_t angle = i * 0x0400'0000u + (uint32_t)size * 977u;
        sum += (uint32_t)trig_sine(angle) + (uint32_t)trig_cosine(angle);
        sum += trig_arcsin(angle >> 1) + trig_arccos(angle >> 1);
        sum += atan2_angle((int32_t)(angle ^ 0x5a5a5a5au), (int32_t)(angle * 7u));
    }
    return (int)(sum & 0);
}
