// A mission's text and header files read without the list file
// (source/menus/missions/misslist): the input is "missdata\ISRALS09.txt"
// and "missdata\ISRALS09.mis", read and checked as the start-up's scan of
// the mission files does for each mission it finds, then the list is freed.
// The first 4 bytes give the length of the text file's part; the rest after
// it is the header file.
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "source/initgame.h"
#include "source/menus/missions/misslist.h"

namespace {
constexpr size_t HEADER = 4;
const char TEXT_PATH[] = "missdata\\ISRALS09.txt";
const char HEADER_PATH[] = "missdata\\ISRALS09.mis";

void load()
{
    mission_add_scanned(9, TEXT_PATH, HEADER_PATH);
    mission_check_header(mission_list_head, HEADER_PATH);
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
    if (size < HEADER)
        return 0;
    uint32_t text_length = 0;
    std::memcpy(&text_length, data, 4);
    if (text_length > size - HEADER)
        return 0;
    fuzz_write_file("missdata/ISRALS09.txt", data + HEADER, text_length);
    fuzz_write_file("missdata/ISRALS09.mis", data + HEADER + text_length, size - HEADER - text_length);
    fuzz_in_folder(load);
    mission_list_free();
    return 0;
}
