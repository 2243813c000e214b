// The run hash: one 64-bit word that sums up what a run showed, so that two
// runs of the same script can be compared (--hash). Nothing is hashed until
// it is enabled. Every frame presented (8-bit display and 3D board) goes in
// as it is presented, and at the end the program's tick count; the
// simulation adds its own state with run_hash_add and run_hash_add_word.
// Items must be added in an order that does not depend on the machine: from
// the cooperative threads, which run one at a time, or at a fixed point.
//
// The algorithm: h starts at 0xCBF29CE484222325. Each item is a string of
// bytes, taken eight at a time as a little-endian 64-bit word (the last
// group padded with zero bytes), followed by one more word holding the
// item's length in bytes. Each word w goes in as
//     h = (h XOR w) x 0x100000001B3 (mod 2^64),  then  h = h XOR (h >> 29).
// A word added by run_hash_add_word is the item of its four little-endian
// bytes. A frame is the item of its source, width and height (32-bit
// little-endian words) and then its pixels row by row, each pixel as the
// four little-endian bytes of 0x00RRGGBB.
#pragma once
#include <cstddef>
#include <cstdint>

// Starts hashing (from the initial value).
void run_hash_enable();
bool run_hash_enabled();

// Adds an item (nothing while hashing is off).
void run_hash_add(const void *bytes, size_t count);
void run_hash_add_word(uint32_t word);
// Adds a presented frame (host_present calls it).
void run_hash_add_frame(int source, const uint32_t *xrgb, int width, int height, int stride_pixels);

// Prints a line of the run's own report on standard output (a format and
// its values, as printf), so that two runs compare what they did; nothing
// while hashing is off.
void run_hash_say(const char *format, ...) __attribute__((format(printf, 1, 2)));

uint64_t run_hash_value();
// Frames added so far.
uint32_t run_hash_frames();

// The end of a hashed run: adds the tick count and prints, once, the line
//     run hash HHHHHHHHHHHHHHHH frames N ticks T
// on standard output (H the hash in hexadecimal). Nothing while hashing is
// off.
void run_hash_finish(int32_t ticks);
