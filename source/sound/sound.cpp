// The sample table, the volume preferences and sound_play.
#include "source/sound/sound.h"

#include "library/config/prefs.h"
#include "library/sound/channel.h"
#include "library/sound/dsound.h"
#include "library/system/exit.h"
#include "source/sound/music.h"
#include "source/sound/sampblk.h"
#include "source/sound/soundev.h"

// Holds the 207-row sample table, the volume preferences and the routines that start and adjust
// effect channels. The constant columns of the table are computed at compile time by build_names
// and build_table: file name, rate, loop flag and effects_set. A static object copies them into
// sound_sample_table, leaving length and buffer to the sample loader. sound_play and
// sound_play_at_rate differ only in the rate they pass to sound_start. That routine plays a
// duplicate of the row's master buffer on a free channel and forgets radio_channel or
// speech_channel when it reuses their channel. The volume setters clamp to 0-63 and store the
// preference.
int32_t sound_effects_on;
int32_t sound_effects_level;
int32_t sound_master_volume;
int32_t sound_music_volume;
int32_t sound_speech_volume;
int32_t sound_effects_volume;
int32_t samples_loaded;
// A value of -1 means no channel is currently held for that use.
int32_t radio_channel = -1;
int32_t speech_channel = -1;

namespace {

// NAME_SIZE must hold the longest name, 18 characters such as "sound\\ARTILERY.raw", plus the
// terminator.
enum : int32_t { RATE_LOW = 11025, RATE_HIGH = 22050, NAME_SIZE = 24 };

// The names of rows 0-48, as they stand on the disc.
constexpr const char *effect_names[49] = {
    "Z44ENG", "Z44ENGST", "Z44ENGWD", "AFTBURN", "SQUEAK", "CRASH",
    "MEDHIT22", "SMLHIT22", "XPLBIG11", "XPLLRG11", "XPLMED11", "XPLSML11",
    "GUN22", "SWINDER", "A2A222K", "BOMRAC22", "FUELAR11", "MNELY122", "MNELY222", "SMARMS11", "AA22", "SRF2AR11",
    "jetfuel", "chaff", "flare",
    "WRNG1", "WRNG2", "WRNG3", "WRNG4", "WRNG5",
    "SIDELOCK", "STALLW11", "PINGCLIK",
    "HELI11", "TRAIN", "TANK", "TRUCK", "FREEFAL", "POWERWP", "UNPWRWP",
    "M60", "AK47", "MORTAR", "ARTILERY", "AIR2S22",
    "GEAR_WHL", "GEAR_DOR", "AIRBRAKE", "EJECT"};

// The numbered rows: first row, last row, stem, digits, number of the first
// row, extension.
struct numbered_rows {
    int32_t first, last;
    const char *stem;
    int32_t digits;
    int32_t first_number;
    const char *extension;
};

// The ranges are contiguous and disjoint from 49 to 206, so each numbered row matches exactly one
// entry. For row 160 the number is 160 - 160 + 32 = 32, and 3 digits give "sound\\drone032.raw".
constexpr numbered_rows numbered[] = {
    {49, 50, "gndc", 4, 1, ".raw"},     {51, 130, "CHAT", 4, 1, ".raw"},
    {131, 159, "drone", 3, 1, ".raw"},  {160, 164, "drone", 3, 32, ".raw"},
    {165, 184, "call", 4, 1, ".RAW"},   {185, 194, "TPLR", 4, 21, ".RAW"},
    {195, 200, "vms", 5, 1, ".RAW"},    {201, 206, "gndc", 4, 3, ".RAW"},
};

struct sample_names {
    char text[SOUND_SAMPLE_COUNT][NAME_SIZE];
};

// Copies text without its terminator and advances at; the zero-initialised name supplies the
// terminator.
constexpr void append(char *out, int32_t &at, const char *text)
{
    while (*text)
        out[at++] = *text++;
}

constexpr sample_names build_names()
{
    sample_names names{};
    for (int32_t row = 0; row < SOUND_SAMPLE_COUNT; row++) {
        char *out = names.text[row];
        int32_t at = 0;
        append(out, at, "sound\\");
        // Rows 0-48 take their stem from effect_names and the lowercase ".raw" extension.
        if (row < 49) {
            append(out, at, effect_names[row]);
            append(out, at, ".raw");
            continue;
        }
        for (const numbered_rows &n : numbered) {
            if (row < n.first || row > n.last)
                continue;
            append(out, at, n.stem);
            int32_t number = row - n.first + n.first_number;
            // The digits come out most significant first, with leading zeros. For row 51 the
            // number is 1, and 4 digits give divisors 1000, 100, 10 and 1, producing "CHAT0001".
            for (int32_t d = n.digits - 1; d >= 0; d--) {
                int32_t scale = 1;
                for (int32_t k = 0; k < d; k++)
                    scale *= 10;
                out[at++] = (char)('0' + number / scale % 10);
            }
            append(out, at, n.extension);
        }
    }
    return names;
}

constexpr sample_names names = build_names();

// The rows listed here play at RATE_HIGH; every other row plays at RATE_LOW.
constexpr bool row_is_high_rate(int32_t row)
{
    return row == 6 || row == 7 || row == 12 || row == 15 || row == 17 || row == 18 || row == 20 || row == 44;
}

// The rows listed here loop when played; sound_start passes this flag to the channel.
constexpr bool row_loops(int32_t row)
{
    return row == 0 || row == 3 || row == 12 || row == 30 || row == 31 || (row >= 33 && row <= 39);
}

struct sample_table {
    sound_sample rows[SOUND_SAMPLE_COUNT + 1];
};

constexpr sample_table build_table()
{
    sample_table table{};
    for (int32_t row = 0; row < SOUND_SAMPLE_COUNT; row++)
        table.rows[row] = {names.text[row], row_is_high_rate(row) ? RATE_HIGH : RATE_LOW, row_loops(row) ? 1 : 0, 0,
                           nullptr, row <= 44 ? 1 : 0};
    // The null-name row ends the table; the loops in sampblk.cpp stop at it.
    table.rows[SOUND_SAMPLE_COUNT] = {nullptr, 0, 0, 0, nullptr, 0};
    return table;
}

int32_t volume_clamp(int32_t volume)
{
    return volume < 0 ? 0 : volume > SOUND_VOLUME_MAX ? SOUND_VOLUME_MAX : volume;
}

void volume_read(const char *key, int32_t *volume)
{
    // value starts as the current volume, and the volume changes only when prefs_get_int reports a
    // value.
    int32_t value = *volume;
    if (prefs_get_int(key, &value))
        *volume = volume_clamp(value);
}

void volume_store(const char *key, int32_t *volume, int32_t value)
{
    *volume = volume_clamp(value);
    // The clamped value is what gets stored, so the preference never holds a volume outside 0-63
    // from here.
    prefs_set_int(key, *volume);
}

// The channel search and start shared by sound_play and sound_play_at_rate.
int32_t sound_start(int32_t sample, int32_t volume, int32_t pan, uint32_t rate)
{
    (void)pan; // the channel start does not apply a pan
    // The sample is checked here as well, because sound_play_at_rate passes it through unchecked.
    if (!dsound_ready || !sound_effects_on || !sound_sample_valid(sample))
        return -1;
    sound_sample &row = sound_sample_table[sample];
    if (row.buffer == nullptr)
        return -1;
    int32_t channel = sound_channel_find_free();
    if (channel < 0)
        return -1;
    // The channel's old owner has finished.
    if (channel == radio_channel)
        radio_channel = -1;
    if (channel == speech_channel)
        speech_channel = -1;
    // Each play uses a duplicate of the master buffer, so the master buffer stays unplayed.
    audio_buffer *copy = sound_buffer_duplicate(row.buffer);
    if (copy == nullptr)
        return channel;
    sound_channel_start(sample, channel, copy, rate, sound_master_scaled(volume), row.loop);
    return channel;
}

} // namespace

sound_sample sound_sample_table[SOUND_SAMPLE_COUNT + 1] = {};

namespace {

// The table's constant columns are filled before any code runs.
struct sample_table_setup {
    sample_table_setup()
    {
        constexpr sample_table table = build_table();
        for (int32_t row = 0; row <= SOUND_SAMPLE_COUNT; row++)
            sound_sample_table[row] = table.rows[row];
    }
};
sample_table_setup the_sample_table_setup;

} // namespace

// With volume 40 and master 32, the result is 1280 / 63 = 20.
int32_t sound_master_scaled(int32_t volume) { return volume * sound_master_volume / SOUND_VOLUME_MAX; }

bool sound_sample_valid(int32_t sample) { return sample >= 0 && sample < SOUND_SAMPLE_COUNT; }
bool sound_channel_valid(int32_t channel) { return channel >= 0 && channel < SOUND_CHANNELS; }

void sound_initialise()
{
    exit_register(sound_shutdown_hook);
    sound_card_prefs_load();
    sound_read_volumes();
    sound_load_samples();
    music_startup();
}

void sound_shutdown_hook() {}

void sound_read_volumes()
{
    volume_read("Sound Master Volume", &sound_master_volume);
    volume_read("Sound Music Volume", &sound_music_volume);
    volume_read("Sound Speech Volume", &sound_speech_volume);
    volume_read("Sound Effects Volume", &sound_effects_volume);
}

void sound_set_master_volume(int32_t volume)
{
    volume_store("Sound Master Volume", &sound_master_volume, volume);
    sound_set_music_volume(volume);
}

void sound_set_music_volume(int32_t volume)
{
    volume_store("Sound Music Volume", &sound_music_volume, volume);
    // The new volume reaches the stream only while it is playing and music_busy is clear;
    // otherwise it is only stored.
    if (dsound_ready && music_stream != nullptr && !music_busy && sound_is_playing(music_stream) == SOUND_PLAYING)
        sound_buffer_set_volume(music_stream, sound_music_volume);
}

void sound_set_speech_volume(int32_t volume)
{
    volume_store("Sound Speech Volume", &sound_speech_volume, volume);
}

void sound_set_effects_volume(int32_t volume)
{
    volume_store("Sound Effects Volume", &sound_effects_volume, volume);
}

int32_t sound_play(int32_t sample, int32_t channel_class, int32_t volume, int32_t pan)
{
    (void)channel_class;
    if (!sound_sample_valid(sample))
        return -1;
    return sound_start(sample, volume, pan, (uint32_t)sound_sample_table[sample].rate);
}

int32_t sound_play_at_rate(int32_t sample, int32_t channel_class, int32_t volume, int32_t pan)
{
    (void)channel_class;
    // Every sample started this way plays at the one shared missile_tone_frequency.
    return sound_start(sample, volume, pan, (uint32_t)missile_tone_frequency);
}

void sound_set_pan(int32_t channel, int32_t pan)
{
    if (!dsound_ready || !sound_effects_on || !sound_channel_valid(channel))
        return;
    // Only a channel that is playing has its buffer changed.
    if (sound_channel_status(channel) == SOUND_PLAYING)
        sound_buffer_set_pan(sound_channels[channel].buffer, pan);
}

void sound_set_volume(int32_t channel, int32_t volume)
{
    if (!dsound_ready || !sound_effects_on || !sound_channel_valid(channel))
        return;
    if (sound_channel_status(channel) == SOUND_PLAYING)
        sound_buffer_set_volume(sound_channels[channel].buffer, volume);
}

void sound_stop_all()
{
    if (!dsound_ready || !sound_effects_on)
        return;
    // After each channel is stopped, the three channel records are reset to -1.
    for (int32_t channel = 0; channel < SOUND_CHANNELS; channel++)
        sound_stop(channel);
    radio_channel = -1;
    speech_channel = -1;
    afterburner_channel = -1;
}
