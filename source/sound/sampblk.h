// The sample blocks: every sample file of a set in one file, so that the
// samples load with one open.
//
// "sound\\maximal.blk" (the full set): int32 total of the sample files' sizes
// (read and ignored), then one record per sample file found, in row order:
// int32 row, int32 length, length bytes; then int32 -1.
// "sound\\minimal.blk" (rows 0-44): the same records without the total.
// A record's length is the file's size, raised to 4 for a shorter file.
// All numbers are little-endian.
//
// A block is checked before it is used: every row 0-206 and at most once,
// every length inside the file, the -1 end present; a bad block is fatal
// "Bad sound block <name>". A missing block is rebuilt from the sample
// files; the rebuilt block is written under a temporary name and renamed
// when whole. When it cannot be written (a read-only working folder, or one
// without "sound"), the samples are loaded from their files and standard
// error says so.
#pragma once
#include <cstdint>

extern const char *const SOUND_MAXIMAL_BLOCK;
extern const char *const SOUND_MINIMAL_BLOCK;

// The full set: at start-up and when the preferences screens change the
// sound settings. Does nothing but register the release on the exit list
// without a device, with effects off or with the minimal level.
void sound_load_samples();
// The minimal set: at each flight start, with the minimal level only.
void sound_load_minimal();
// Releases every row's buffer and clears samples_loaded.
void sound_free_samples();
