// The mission list file (source/menus/missions/misslist): the input is
// "missdata\missions.blk" of the English text, read as start-up does (each
// record's text part through the text file's handler, its header part
// through the header file's), then the list is freed again.
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "library/system/exit.h"
#include "source/initgame.h"
#include "source/menus/missions/misslist.h"

namespace {
void load()
{
    mission_list_load();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *folder = fuzz_start();
    std::filesystem::create_directories(std::filesystem::path(folder) / "missdata");
    product_language = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_write_file("missdata/missions.blk", data, size);
    fuzz_in_folder(load);
    // The program reads the list once; unhooked so that the exit list does
    // not grow by one node per input.
    exit_unregister(mission_list_free);
    mission_list_free();
    return 0;
}
