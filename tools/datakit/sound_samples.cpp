// The simulator's 207 sound samples under "sound\\": effects synthesised,
// voices spoken by espeak-ng, each 8-bit unsigned mono at its row's rate;
// and the two sample blocks "sound\\maximal.blk" (every sample, after the
// total of their sizes) and "sound\\minimal.blk" (rows 0-44, no total), of
// records {int32 row, int32 length, bytes}, ended by int32 -1.
#include <cstdio>

#include "tools/datakit/datakit.h"
#include "tools/datakit/espeak.h"
#include "tools/datakit/sound_effects.h"
#include "tools/datakit/sound_phrases.h"

namespace {

// Effect rows 0-48 and voice rows 49-206 together make 207 rows, and the samples vector is indexed
// by row.
const int32_t ROWS = 207;
const int32_t MINIMAL_LAST_ROW = 44;
const uint32_t RATE_LOW = 11025, RATE_HIGH = 22050;
const uint32_t SPEECH_WORDS_PER_MINUTE = 165;

// The effect rows by name, in row order.
const char *const effect_files[SOUND_EFFECT_ROWS] = {
    "Z44ENG.raw",   "Z44ENGST.raw", "Z44ENGWD.raw", "AFTBURN.raw",  "SQUEAK.raw",   "CRASH.raw",
    "MEDHIT22.raw", "SMLHIT22.raw", "XPLBIG11.raw", "XPLLRG11.raw", "XPLMED11.raw", "XPLSML11.raw",
    "GUN22.raw",    "SWINDER.raw",  "A2A222K.raw",  "BOMRAC22.raw", "FUELAR11.raw", "MNELY122.raw",
    "MNELY222.raw", "SMARMS11.raw", "AA22.raw",     "SRF2AR11.raw", "jetfuel.raw",  "chaff.raw",
    "flare.raw",    "WRNG1.raw",    "WRNG2.raw",    "WRNG3.raw",    "WRNG4.raw",    "WRNG5.raw",
    "SIDELOCK.raw", "STALLW11.raw", "PINGCLIK.raw", "HELI11.raw",   "TRAIN.raw",    "TANK.raw",
    "TRUCK.raw",    "FREEFAL.raw",  "POWERWP.raw",  "UNPWRWP.raw",  "M60.raw",      "AK47.raw",
    "MORTAR.raw",   "ARTILERY.raw", "AIR2S22.raw",  "GEAR_WHL.raw", "GEAR_DOR.raw", "AIRBRAKE.raw",
    "EJECT.raw"};

// The numbered voice rows: first and last row, the name's format and the
// number of the first row.
struct voice_files {
    int32_t first, last;
    const char *format;
    int32_t number;
};
// Each range's file number is row - first + number, so row 53 becomes CHAT0003.raw, row 160
// becomes drone032.raw and row 201 becomes gndc0003.RAW. Rows 201-206 continue the ground
// controller's numbering after gndc0001 and gndc0002.
const voice_files voice_names[] = {
    {49, 50, "gndc%04d.raw", 1},   {51, 130, "CHAT%04d.raw", 1}, {131, 159, "drone%03d.raw", 1},
    {160, 164, "drone%03d.raw", 32}, {165, 184, "call%04d.RAW", 1}, {185, 194, "TPLR%04d.RAW", 21},
    {195, 200, "vms%05d.RAW", 1},  {201, 206, "gndc%04d.RAW", 3},
};

// Effect rows index effect_files directly. Every other row is matched against the voice ranges in
// order, and a row that no range covers aborts through datakit_fail.
std::string sample_file(int32_t row)
{
    if (row < SOUND_EFFECT_ROWS)
        return std::string("sound\\") + effect_files[row];
    for (const voice_files &v : voice_names) {
        if (row >= v.first && row <= v.last) {
            char name[32];
            std::snprintf(name, sizeof name, v.format, row - v.first + v.number);
            return std::string("sound\\") + name;
        }
    }
    datakit_fail("no sample file for row " + std::to_string(row));
}

// Only the eight listed rows are sampled at 22050 Hz. All of them are effect rows, so every voice
// row is spoken at 11025 Hz.
uint32_t sample_rate(int32_t row)
{
    for (int32_t fast : {6, 7, 12, 15, 17, 18, 20, 44})
        if (row == fast)
            return RATE_HIGH;
    return RATE_LOW;
}

// This is called only for effect rows, so its answer matters only for rows 0-48.
bool sample_loops(int32_t row)
{
    for (int32_t looping : {0, 3, 12, 30, 31, 33, 34, 35, 36, 37, 38, 39})
        if (row == looping)
            return true;
    return false;
}

// Each record holds the row, the byte count and then the bytes. A reader finds the next record by
// skipping the count.
void put_record(datakit_bytes &block, int32_t row, const datakit_bytes &bytes)
{
    datakit_put_u32(block, (uint32_t)row);
    datakit_put_u32(block, (uint32_t)bytes.size());
    block.insert(block.end(), bytes.begin(), bytes.end());
}

} // namespace

DATAKIT_WRITER(sound_samples)
{
    std::vector<datakit_bytes> samples(ROWS);
    for (int32_t row = 0; row < SOUND_EFFECT_ROWS; row++)
        samples[(size_t)row] = sound_effect(row, sample_rate(row), sample_loops(row));

    // All voice rows go to espeak_speak_all as one batch. Its results are read back by position,
    // row - SOUND_PHRASE_FIRST, so they must come back in job order.
    std::vector<espeak_job> jobs;
    for (int32_t row = SOUND_PHRASE_FIRST; row <= SOUND_PHRASE_LAST; row++) {
        const sound_phrase &p = sound_phrase_of(row);
        jobs.push_back({p.text, p.voice, (int32_t)SPEECH_WORDS_PER_MINUTE, sample_rate(row), p.style});
    }
    std::vector<datakit_bytes> spoken = espeak_speak_all(jobs);
    for (int32_t row = SOUND_PHRASE_FIRST; row <= SOUND_PHRASE_LAST; row++)
        samples[(size_t)row] = std::move(spoken[(size_t)(row - SOUND_PHRASE_FIRST)]);

    datakit_bytes maximal, minimal;
    uint32_t total = 0;
    for (const datakit_bytes &s : samples)
        total += (uint32_t)s.size();
    // Only the maximal block starts with the total of every sample's size. The minimal block
    // starts directly with row 0's record.
    datakit_put_u32(maximal, total);
    for (int32_t row = 0; row < ROWS; row++) {
        const datakit_bytes &bytes = samples[(size_t)row];
        // A row shorter than 4 bytes stops the writer before that row's file or any block is
        // written.
        if (bytes.size() < 4)
            datakit_fail("sample " + std::to_string(row) + " is shorter than 4 bytes");
        datakit_write_file(cd_root, sample_file(row), bytes);
        put_record(maximal, row, bytes);
        // Rows 0-44 go into both blocks, and rows 45-206 go into the maximal block only.
        if (row <= MINIMAL_LAST_ROW)
            put_record(minimal, row, bytes);
    }
    // Both blocks end with -1, written as the unsigned value 0xffffffff, where the next row would
    // be.
    datakit_put_u32(maximal, 0xffffffffu);
    datakit_put_u32(minimal, 0xffffffffu);
    datakit_write_file(cd_root, "sound\\maximal.blk", maximal);
    datakit_write_file(cd_root, "sound\\minimal.blk", minimal);
}
