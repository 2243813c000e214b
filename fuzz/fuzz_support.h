// What every fuzzing target shares: a folder of its own to work in, debug
// output started, and the exit hook that turns the system's fatal exit into
// a return to the target.
#pragma once
#include <cstddef>
#include <cstdint>

// Thrown by the exit hook; carries the exit code.
struct fuzz_fatal_exit {
    int32_t code;
};

// Once per process (from LLVMFuzzerInitialize): makes a temporary folder
// for the input files and removes it at exit (the working folder stays
// where it is: libFuzzer reads and writes the corpus folders it was given,
// which may be relative names, while it runs); starts debug output so that fatal
// reports are formed as in the program; turns the memory pools off so that
// every block is a heap block of its own whose bounds AddressSanitizer
// guards (pool blocks lie side by side in one static array, where an
// over-read of one block reads its neighbour unnoticed); installs the exit
// hook. Returns the folder.
const char *fuzz_start();

// Installs the display requests and creates the display device, as the
// window start-up does, for targets that draw (after fuzz_start).
void fuzz_open_display();

// Opens the software 3D board (640 x 480) and sends 2D drawing to it, for
// targets that draw on the board (after fuzz_start).
void fuzz_open_board();

// An 8-bit screen of the size, selected and made the 3D viewport, with the
// trigonometric tables (written in the working folder: call it through
// fuzz_in_folder), the identity colour remaps and shade table, for targets
// that draw objects.
struct screen_record;
screen_record *fuzz_open_object_screen(int32_t width, int32_t height);

// The set-up of the frame animation player's targets: fuzz_start, the
// display, and a player clock on which every frame is already due (each
// reading 16 ms after the last).
void fuzz_start_frame_player();

// Writes the bytes to a file of the temporary folder and returns the file's
// full name (valid until the next call).
const char *fuzz_write_file(const char *name, const uint8_t *data, size_t size);

// Writes a file of that many zero bytes, likewise.
const char *fuzz_write_zeros(const char *name, size_t size);

// Runs a call with the temporary folder as the working folder, for readers
// whose file names are fixed and relative; the working folder is set back
// afterwards, also when the call ends through a fatal exit.
void fuzz_in_folder(void (*call)());

// Fatal exits seen so far (the hook counts them).
extern uint64_t fuzz_fatal_exits;

// Runs a reader; true when it returned, false when it ended through the
// system's fatal exit (exit code 10 or 255), which counts as bad input
// handled. Any other exit code from a reader is reported as a crash.
template <class F>
bool fuzz_guard(F &&reader)
{
    try {
        reader();
        return true;
    } catch (const fuzz_fatal_exit &) {
        return false;
    }
}
