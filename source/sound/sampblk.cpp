// Loading the sample sets from their blocks, and rebuilding a missing block
// from the sample files.
#include "source/sound/sampblk.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/sound/dsound.h"
#include "library/system/exit.h"
#include "library/system/thread.h"
#include "source/sound/sound.h"

// Loads the master buffers of the sample rows from a prebuilt block file, or, when the block is
// missing, from the sample files themselves, writing the block for the next start. block_load
// chooses between reading and rebuilding and then sets samples_loaded. block_read walks the
// records through a block_reader, which keeps the file size and the rows already seen so that
// block_record can reject a bad block. block_rebuild sizes every sample file of the set first,
// then writes the records and fills the buffers in a single pass. Both paths fill each row through
// a row_buffer_open and row_buffer_done pair.
const char *const SOUND_MAXIMAL_BLOCK = "sound\\maximal.blk";
const char *const SOUND_MINIMAL_BLOCK = "sound\\minimal.blk";

namespace {

const char *const SOURCE_PATH = "\\source\\sound\\sampblk";
// A row of -1 closes the block: block_record stops on it without calling block_bad.
const int32_t BLOCK_END = -1;
// Buffers are never shorter than this. A 2-byte sample file becomes a 4-byte record and buffer.
const int32_t SAMPLE_MIN_LENGTH = 4;
const uint8_t SAMPLE_SILENCE = 0x80; // 8-bit unsigned PCM at rest

enum class block_kind { maximal, minimal };

const char *block_name(block_kind kind)
{
    return kind == block_kind::maximal ? SOUND_MAXIMAL_BLOCK : SOUND_MINIMAL_BLOCK;
}

// The maximal set takes every row; the minimal set takes only rows whose effects_set is 1.
bool row_in_set(const sound_sample &row, block_kind kind)
{
    return kind == block_kind::maximal || row.effects_set;
}

// Every caller returns false right after this call, so a read stops here whether or not
// fatal_error returns.
void block_bad(const char *name)
{
    fatal_error("Bad sound block %s", SOURCE_PATH, __LINE__, name);
}

// Makes the row's master buffer of length bytes (its old one released) and
// returns where its samples go, or null when no buffer could be made or
// locked; unlock with row_buffer_done.
uint8_t *row_buffer_open(sound_sample &row, int32_t length)
{
    // The old buffer is released first, so a reload does not keep two buffers for one row. length
    // is recorded even when the new buffer cannot be made.
    sound_buffer_free(row.buffer);
    row.length = length;
    row.buffer = sound_buffer_create((uint32_t)length, (uint32_t)row.rate, SOUND_TYPE_MONO_8);
    if (row.buffer == nullptr)
        return nullptr;
    return sound_buffer_lock(row.buffer, 0, (uint32_t)length);
}

void row_buffer_done(sound_sample &row, uint8_t *samples, int32_t length)
{
    // A null pointer means the buffer was never locked, so there is nothing to unlock.
    if (samples != nullptr)
        sound_buffer_unlock(row.buffer, samples, (uint32_t)length);
}

// ---- Reading a block -------------------------------------------------------

struct block_reader {
    // size is the whole file's size; the checks compare it with file_tell to see how many bytes
    // remain.
    file_record *file;
    const char *name;
    int32_t size;
    // Marks rows already loaded from this block, so that a row appearing twice makes the block
    // bad.
    bool seen[SOUND_SAMPLE_COUNT];
};

// The next word of the block; a block that ends before it is bad.
bool block_word(block_reader &in, int32_t &word)
{
    uint8_t bytes[4];
    // The remaining length is checked before reading, so a truncated block is reported as bad
    // instead of being read short.
    if (in.size - file_tell(in.file) < 4 || file_read(in.file, bytes, 4, SOURCE_PATH, __LINE__) != 4) {
        block_bad(in.name);
        return false;
    }
    // The word is assembled little-endian whatever the host's byte order: bytes FF FF FF FF give
    // -1.
    word = (int32_t)((uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24);
    return true;
}

// The next record's row and length, checked: -1 rows end the block.
bool block_record(block_reader &in, int32_t &row, int32_t &length)
{
    if (!block_word(in, row))
        return false;
    if (row == BLOCK_END)
        return false;
    // The row is range-checked before seen is indexed with it.
    if (!sound_sample_valid(row) || in.seen[row]) {
        block_bad(in.name);
        return false;
    }
    in.seen[row] = true;
    if (!block_word(in, length))
        return false;
    // The length must fit in what remains. With a size of 100, a position of 20 and a length of
    // 90, only 80 bytes remain, so the block is bad.
    if (length < 0 || length > in.size - file_tell(in.file)) {
        block_bad(in.name);
        return false;
    }
    return true;
}

void block_read(block_kind kind)
{
    // The empty braces clear every seen flag.
    block_reader in{};
    in.name = block_name(kind);
    in.file = file_open(in.name, FILE_ACCESS_READ, FILE_OPEN, SOURCE_PATH, __LINE__);
    // A block that cannot be opened loads nothing, yet block_load still sets samples_loaded.
    if (in.file == nullptr)
        return;
    in.size = file_size(in.file);
    int32_t total = 0;
    // The maximal block opens with the total, which is read only to move past it.
    if (kind == block_kind::maximal && !block_word(in, total)) {
        file_close(in.file);
        return;
    }
    int32_t row = 0, length = 0;
    while (block_record(in, row, length)) {
        sound_sample &sample = sound_sample_table[row];
        // A row that already has a buffer, for example from the maximal set, keeps it, and its
        // bytes are stepped over.
        if (kind == block_kind::minimal && sample.buffer != nullptr) {
            file_skip(in.file, length);
            continue;
        }
        // Here a 2-byte record makes a 4-byte buffer, but only the record's 2 bytes are read from
        // the file.
        int32_t raised = length < SAMPLE_MIN_LENGTH ? SAMPLE_MIN_LENGTH : length;
        uint8_t *samples = row_buffer_open(sample, raised);
        // When no buffer could be made, the bytes are skipped so that the next record stays
        // aligned.
        if (samples != nullptr && length > 0)
            file_read(in.file, samples, length, SOURCE_PATH, __LINE__);
        else
            file_skip(in.file, length);
        row_buffer_done(sample, samples, raised);
        // The full set is long to load, so the thread yields after each row to let the other
        // cooperative threads run.
        if (kind == block_kind::maximal)
            thread_yield();
    }
    file_close(in.file);
}

// ---- Rebuilding a block ----------------------------------------------------

// The rebuilt block goes through the file layer's safe writer. Without a
// file to write (the folder cannot take it) the samples still load from
// their files.
void block_writer_word(file_safe_writer &w, int32_t word)
{
    // The word is written little-endian, the order block_word reads.
    uint32_t u = (uint32_t)word;
    uint8_t bytes[4] = {(uint8_t)u, (uint8_t)(u >> 8), (uint8_t)(u >> 16), (uint8_t)(u >> 24)};
    file_safe_put(&w, bytes, 4);
}

// The whole sample file, raised to four bytes with silence.
std::vector<uint8_t> sample_file_load(const char *name, int32_t size)
{
    // The vector starts out filled with silence, so a short or unopenable file leaves 0x80 bytes.
    // A 2-byte file gives 4 bytes, of which the last 2 are 0x80.
    std::vector<uint8_t> bytes((size_t)(size < SAMPLE_MIN_LENGTH ? SAMPLE_MIN_LENGTH : size), SAMPLE_SILENCE);
    file_record *file = file_open(name, FILE_ACCESS_READ, FILE_OPEN, SOURCE_PATH, __LINE__);
    if (file == nullptr)
        return bytes;
    if (size > 0)
        file_read(file, bytes.data(), size, SOURCE_PATH, __LINE__);
    file_close(file);
    return bytes;
}

void block_rebuild(block_kind kind)
{
    const char *name = block_name(kind);
    // -1 marks a row that gets no record: it is outside the set, or its file is absent.
    std::vector<int32_t> sizes(SOUND_SAMPLE_COUNT, -1);
    int32_t total = 0;
    // The loop ends at the table's null-name row.
    for (int32_t row = 0; sound_sample_table[row].name != nullptr; row++) {
        const sound_sample &sample = sound_sample_table[row];
        if (row_in_set(sample, kind) && file_exists(sample.name)) {
            sizes[(size_t)row] = file_size_by_name(sample.name);
            // The sum is taken in unsigned arithmetic, so a large total wraps instead of
            // overflowing a signed integer.
            total = (int32_t)((uint32_t)total + (uint32_t)sizes[(size_t)row]);
        }
    }
    file_safe_writer w;
    file_safe_begin(&w, name);
    if (kind == block_kind::maximal)
        block_writer_word(w, total);
    // The second pass writes the records in row order and loads each buffer from the same bytes it
    // writes, so the samples load even when the block cannot be saved.
    for (int32_t row = 0; row < SOUND_SAMPLE_COUNT; row++) {
        if (sizes[(size_t)row] < 0)
            continue;
        sound_sample &sample = sound_sample_table[row];
        std::vector<uint8_t> bytes = sample_file_load(sample.name, sizes[(size_t)row]);
        // This is the padded length, so every record holds at least 4 bytes.
        int32_t length = (int32_t)bytes.size();
        block_writer_word(w, row);
        block_writer_word(w, length);
        file_safe_put(&w, bytes.data(), bytes.size());
        uint8_t *samples = row_buffer_open(sample, length);
        if (samples != nullptr)
            std::memcpy(samples, bytes.data(), bytes.size());
        row_buffer_done(sample, samples, length);
    }
    block_writer_word(w, BLOCK_END);
    if (!file_safe_end(&w))
        std::fprintf(stderr, "z44: loading the samples from their files instead of %s\n", name);
}

void block_load(block_kind kind)
{
    // Only a missing block is rebuilt; a block that exists but fails its checks is fatal.
    if (file_exists(block_name(kind)))
        block_read(kind);
    else
        block_rebuild(kind);
    samples_loaded = 1;
}

} // namespace

void sound_load_samples()
{
    samples_loaded = 0;
    // The full set is loaded only at effects level 0, with a device present and effects on; in
    // every other case samples_loaded stays 0.
    if (dsound_ready && sound_effects_on && sound_effects_level == 0)
        block_load(block_kind::maximal);
    // Registered whether or not anything loaded, so every row is released at exit.
    exit_register(sound_free_samples);
}

void sound_load_minimal()
{
    // Without a device, or at level 0, no minimal set is read and the set counts as loaded.
    if (!dsound_ready || sound_effects_level == 0) {
        samples_loaded = 1;
        return;
    }
    block_load(block_kind::minimal);
}

void sound_free_samples()
{
    for (int32_t row = 0; sound_sample_table[row].name != nullptr; row++) {
        sound_buffer_free(sound_sample_table[row].buffer);
        // The pointer is cleared so that a later load or release finds no stale buffer.
        sound_sample_table[row].buffer = nullptr;
    }
    samples_loaded = 0;
}
