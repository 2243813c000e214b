// The airfield list (source/avionics/ilsbeacn): the input is read as a war
// zone's "AIRFIELD.BIN"; a file the reader accepts leaves a table whose
// walks, selections and texts stay inside it.
#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_support.h"
#include "library/gfxinit/fxinit.h"
#include "source/avionics/ils.h"
#include "source/avionics/ilsbeacn.h"

namespace {
const char *folder;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    folder = fuzz_start();
    std::snprintf(game_world_setup.world_folder, sizeof game_world_setup.world_folder, "%s/", folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_write_file("AIRFIELD.BIN", data, size);
    ils_reset();
    ils_clear_airfields();
    if (!fuzz_guard([] { ils_read_airfields(); }))
        return 0;
    char text[ILS_TEXT_SIZE];
    for (int32_t i = 0; i < AIRFIELD_TABLE_SIZE && airfield_in_use(i); i++) {
        ils_selected_airfield = i;
        ils_name_text(text);
        ils_frequency_text(text);
        ils_runway_text(text);
    }
    ils_next_airfield(0, nullptr);
    return 0;
}
