// Shared set-up of the fuzzing targets.
//
// How a fatal exit is handled: bad input legitimately ends the program
// through fatal_error or fatal_plain, which end in exit_process. The hook
// installed here runs first in exit_process, before the exit list, and
// throws fuzz_fatal_exit, which fuzz_guard catches around the reader. An
// exception rather than longjmp: the frames it leaves (the reader's, the
// fatal report's) are unwound properly, so their destructors run - vectors
// and strings are freed and a lock guard that still owns its lock releases
// it. The exit list never runs (program_exiting stays 0), so the next input
// meets the same system. The report's "stop the scheduler" flag is cleared
// again. A sanitizer report or a signal is not an exit and stays a crash;
// an exit code other than the two fatal ones aborts, so it is reported too.
// Leak detection is off: the system keeps its pools, lists and devices to
// the end of the process on purpose, and blocks a reader holds when a fatal
// error ends it are never freed in the program either.
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/view.h"
#include "library/animplay/animio.h"
#include "library/debug/fatal.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/colour.h"
#include "library/graphics/screen.h"
#include "library/maths/trig.h"
#include "library/system/exit.h"
#include "library/system/memory.h"
#include "library/system/thread.h"
#include "library/system/window.h"
#include "platform/board/glide.h"

uint64_t fuzz_fatal_exits;

namespace {

std::string fuzz_folder;
std::string fuzz_file_name;
int32_t fuzz_frame_now;

void fuzz_remove_folder()
{
    std::error_code ec;
    if (!fuzz_folder.empty())
        std::filesystem::remove_all(fuzz_folder, ec);
}

[[noreturn]] void fuzz_exit_hook(int32_t code)
{
    if (code != EXIT_CODE_FATAL && code != EXIT_CODE_EARLY_FATAL) {
        std::fprintf(stderr, "fuzz: the reader ended the process with exit code %d\n", (int)code);
        std::abort();
    }
    fuzz_fatal_exits++;
    thread_stop = 0;
    throw fuzz_fatal_exit{code};
}

// The pool table ends at the first record without storage: emptying the
// first record leaves every request to the general heap. Only done while no
// pool block is in use, so no block is ever returned to the wrong place.
void fuzz_pools_off()
{
    for (const block_pool *pool = memory_pools; pool->base != nullptr; pool++)
        if (pool->used != 0)
            return;
    memory_pools[0].base = nullptr;
}

// The frame player's clock: every frame is already due.
int32_t fuzz_frame_clock()
{
    fuzz_frame_now += 16;
    return fuzz_frame_now;
}

} // namespace

const char *fuzz_start()
{
    if (!fuzz_folder.empty())
        return fuzz_folder.c_str();
    char pattern[] = "/tmp/z44-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("fuzz: cannot make a temporary folder");
        std::abort();
    }
    fuzz_folder = pattern;
    // Registered before anything of the system registers on exit, so that
    // it runs last.
    std::atexit(fuzz_remove_folder);
    fuzz_pools_off();
    debug_init();
    exit_process_hook = fuzz_exit_hook;
    return fuzz_folder.c_str();
}

const char *fuzz_write_file(const char *name, const uint8_t *data, size_t size)
{
    fuzz_file_name = fuzz_folder + "/" + name;
    std::FILE *f = std::fopen(fuzz_file_name.c_str(), "wb");
    if (f == nullptr || (size != 0 && std::fwrite(data, 1, size, f) != size)) {
        std::perror("fuzz: cannot write the input file");
        std::abort();
    }
    std::fclose(f);
    return fuzz_file_name.c_str();
}

const char *fuzz_write_zeros(const char *name, size_t size)
{
    std::vector<uint8_t> zeros(size, 0);
    return fuzz_write_file(name, zeros.data(), zeros.size());
}

void fuzz_in_folder(void (*call)())
{
    int back = open(".", O_RDONLY | O_DIRECTORY);
    if (back < 0 || chdir(fuzz_folder.c_str()) != 0) {
        std::perror("fuzz: cannot change the working folder");
        std::abort();
    }
    fuzz_guard(call);
    if (fchdir(back) != 0) {
        std::perror("fuzz: cannot change the working folder back");
        std::abort();
    }
    close(back);
}

void fuzz_open_display()
{
    ddraw_install_requests();
    intptr_t created[1] = {0};
    window_request(REQ_DISPLAY_CREATE, reinterpret_cast<intptr_t>(created));
}

void fuzz_open_board()
{
    GrHwConfiguration hw;
    grSstQueryBoards(&hw);
    grGlideInit();
    grSstQueryHardware(&hw);
    grSstSelect(0);
    grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_RGBA, GR_ORIGIN_UPPER_LEFT, 2, 1);
    gfx_glide_mode = 1;
}

screen_record *fuzz_open_object_screen(int32_t width, int32_t height)
{
    trig_init();
    for (int i = 0; i < 256; i++) {
        pal3d_remap[i] = (uint8_t)i;
        pal3d_glass_table[i] = (uint8_t)i;
    }
    shade_table_identity();
    screen_record *screen = screen_create(width, height);
    screen_select(screen);
    view3d_set_viewport(0, 0, width, height);
    return screen;
}

void fuzz_start_frame_player()
{
    fuzz_start();
    fuzz_open_display();
    anim_clock_hook = fuzz_frame_clock;
}
