// Streamed music and the "Music Reader Thread".
#include "source/sound/music.h"

#include <cstring>

#include "library/animplay/anim.h"
#include "library/debug/monitor.h"
#include "library/os/file.h"
#include "library/sound/channel.h"
#include "library/sound/dsound.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/ui/object.h"
#include "library/ui/uoaccess.h"
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"
#include "source/menus/missions/warzone.h"
#include "source/sound/sound.h"

// Also the tune music_choose_next picks for the menus.
const char *const MUSIC_THEME = "sound\\theme.raw";

// Non-null while a tune streams. These globals are shared by the reader thread and its callers.
file_record *music_file;
audio_buffer *music_stream;
// The offset of the next chunk to be written, kept within the ring by ring_wrap.
int32_t music_head;
// Bytes free ahead of the head: one chunk is taken per chunk written, and the play cursor's
// progress gives them back.
int32_t music_space = MUSIC_RING_BYTES;
// The play cursor as of the last space update.
int32_t music_play_last;
char music_name[MUSIC_NAME_SIZE];
int32_t music_kind;
int32_t music_loop;
int32_t music_loop_pos;
// Set when a non-looping piece has ended; the reader then waits for its samples to drain.
int32_t music_ended;
// Set during a fade, so music_continue waits before restarting.
int32_t music_busy;
// A count of remembers; music_continue treats any non-zero value the same way.
int32_t music_resume_pending;
char music_saved_name[MUSIC_NAME_SIZE];
int32_t music_saved_kind;
int32_t music_saved_loop;
int32_t music_saved_loop_pos;
int32_t music_start_pos;
int32_t sound_music_on;
int32_t sound_speech_on;

namespace {

const char *const SOURCE_PATH = "\\source\\sound\\music";

// 8-bit unsigned PCM at rest.
const uint8_t MUSIC_SILENCE = 0x80;

// FADE_STEPS counts down from 63 to 0, giving 64 volume levels.
enum : int32_t {
    FADE_STEPS = 63,
    FADE_STEP_TICKS = 2,
    BUSY_WAIT_TICKS = 20,
    READER_POLL_TICKS = 20,
    READER_IDLE_TICKS = 100,
    READER_PERIOD = 1,
    WATCH_INTEGER = 2
};

// The war-zone tunes, by zone 1-3.
const char *const zone_tunes[] = {"sound\\syria.raw", "sound\\china.raw", "sound\\greek.raw"};

// The screens during which the single-mission flow plays the theme.
const char *const theme_screens[] = {"Game Screen", "Preferences Screen", "Log Screen", "Exit Screen",
                                     "Vehicle Recognition Screen", "TV Scores Screen"};

// The result always lies in 0 to MUSIC_RING_BYTES - 1.
int32_t ring_wrap(int32_t offset) { return (int32_t)((uint32_t)offset % (uint32_t)MUSIC_RING_BYTES); }

void music_close_file()
{
    if (music_file != nullptr) {
        file_close(music_file);
        music_file = nullptr;
    }
}

// The ring takes one chunk at the head: bytes from the file (n of them), the
// rest left as it was. Without a stream the chunk is read all the same.
void ring_chunk_locked(uint8_t **samples)
{
    *samples = sound_buffer_lock(music_stream, (uint32_t)music_head, MUSIC_CHUNK_BYTES);
}

// Called after every chunk, including when no stream exists, so the space count still falls.
void ring_advance()
{
    music_head = ring_wrap(music_head + MUSIC_CHUNK_BYTES);
    music_space -= MUSIC_CHUNK_BYTES;
}

void ring_write_silence()
{
    for (int32_t chunk = 0; chunk < MUSIC_SILENT_CHUNKS; chunk++) {
        // Other threads are held off for as long as each chunk's buffer is locked.
        thread_forbid();
        uint8_t *samples = nullptr;
        ring_chunk_locked(&samples);
        if (samples != nullptr) {
            std::memset(samples, MUSIC_SILENCE, MUSIC_CHUNK_BYTES);
            sound_buffer_unlock(music_stream, samples, MUSIC_CHUNK_BYTES);
        }
        thread_permit();
        ring_advance();
    }
}

// Steps 4 to 6 of a start: the opened file streams from the ring's start.
void music_begin(const char *name, int32_t frequency)
{
    std::strncpy(music_name, name, MUSIC_NAME_SIZE - 1);
    music_name[MUSIC_NAME_SIZE - 1] = '\0';
    music_head = 0;
    music_play_last = 0;
    music_space = MUSIC_RING_BYTES;
    // Music plays in stereo; any other kind plays in mono.
    music_stream = sound_stream_buffer(music_kind == MUSIC_KIND_MUSIC ? SOUND_TYPE_STEREO_8 : SOUND_TYPE_MONO_8);
    music_ended = 0;
    // The ring is filled before playing starts, so playback begins on data. The position is then
    // set back to the ring's start.
    music_fill();
    sound_buffer_set_position(music_stream, 0);
    sound_buffer_set_frequency(music_stream, (uint32_t)frequency);
    sound_buffer_set_volume(music_stream, sound_master_volume);
    sound_buffer_play(music_stream, 1);
    music_busy = 0;
}

// The strict less-than leaves room for the terminator, so an accepted name is never cut short in
// music_begin.
bool music_name_fits(const char *name) { return name != nullptr && std::strlen(name) < MUSIC_NAME_SIZE; }

bool screen_visible(const char *name)
{
    // Only the direct children of the root are searched, and the first child with a matching name
    // decides the result.
    if (menu_root == nullptr)
        return false;
    for (ui_object *child = menu_root->first_child; child != nullptr; child = child->next)
        if (std::strcmp(child->name, name) == 0)
            return object_is_visible(child) != 0;
    return false;
}

bool any_theme_screen_visible()
{
    for (const char *name : theme_screens)
        if (screen_visible(name))
            return true;
    return false;
}

// A chosen tune starts at the next music_continue.
void music_choose(const char *name)
{
    // Sets the count to exactly 1, replacing any earlier remember.
    music_resume_pending = 1;
    std::strncpy(music_saved_name, name, MUSIC_NAME_SIZE - 1);
    music_saved_name[MUSIC_NAME_SIZE - 1] = '\0';
    music_saved_kind = MUSIC_KIND_MUSIC;
    music_saved_loop = 0;
    music_saved_loop_pos = 0;
    music_start_pos = 0;
}

// Movies pause and resume the music through these hooks.
void movie_pause_hook(int32_t) { music_pause(); }
void movie_resume_hook(int32_t) { music_resume(); }

} // namespace

void music_startup()
{
    monitor_watch("Music file", WATCH_INTEGER, &music_file);
    monitor_watch("Music Head", WATCH_INTEGER, &music_head);
    monitor_watch("Music Space", WATCH_INTEGER, &music_space);
    // The state is reset before the reader thread is created, so the thread never sees stale
    // values.
    music_space = MUSIC_RING_BYTES;
    music_file = nullptr;
    music_head = 0;
    music_play_last = 0;
    music_resume_pending = 0;
    music_busy = 0;
    movie_music_pause_hook = movie_pause_hook;
    movie_music_resume_hook = movie_resume_hook;
    thread_create("Music Reader Thread", music_reader_thread, 0, 0);
}

void music_start(const char *name, int32_t kind, int32_t frequency, int32_t loop, int32_t loop_pos)
{
    if (!dsound_ready || (!sound_music_on && !sound_speech_on) || !music_name_fits(name))
        return;
    if (music_file != nullptr || sound_is_playing(music_stream) == SOUND_PLAYING) {
        // A looping tune is remembered only when nothing is pending, so a later music_continue can
        // return to it.
        if (!music_resume_pending && music_loop)
            music_remember();
        music_fade_out();
    }
    // These are set before the file check, so a missing file leaves the new settings in place with
    // no file open.
    music_loop = loop;
    music_loop_pos = loop_pos;
    music_kind = kind;
    if (!file_exists(name))
        return;
    music_file = file_open(name, FILE_ACCESS_READ, FILE_OPEN, SOURCE_PATH, __LINE__);
    if (music_file == nullptr)
        return;
    file_seek(music_file, 0);
    music_begin(name, frequency);
}

void music_play_theme()
{
    // Needs music itself to be on, not only speech.
    if (sound_music_on && file_exists(MUSIC_THEME))
        music_start(MUSIC_THEME, MUSIC_KIND_MUSIC, MUSIC_RATE, 0, 0);
}

void music_fill()
{
    // Each chunk lowers the space by one chunk. The loop stops at MUSIC_KEEP_FREE, or when the
    // piece's end closes the file.
    while (music_file != nullptr) {
        music_read_chunk();
        if (music_file == nullptr || music_space <= MUSIC_KEEP_FREE)
            break;
    }
}

void music_read_chunk()
{
    // Without a stream the chunk is read into scratch, so the file position still advances.
    static uint8_t scratch[MUSIC_CHUNK_BYTES];
    thread_forbid();
    uint8_t *samples = nullptr;
    ring_chunk_locked(&samples);
    uint8_t *into = samples != nullptr ? samples : scratch;
    int32_t got = file_read(music_file, into, MUSIC_CHUNK_BYTES, SOURCE_PATH, __LINE__);
    // A failed read counts as zero bytes.
    if (got < 0)
        got = 0;
    // For example, with 100-byte chunks, a read that gets 30 bytes at the file's end takes the
    // remaining 70 from loop_pos.
    if (got < MUSIC_CHUNK_BYTES && music_loop) {
        // The loop goes on from its position within the same chunk.
        file_seek(music_file, music_loop_pos);
        file_read(music_file, into + got, MUSIC_CHUNK_BYTES - got, SOURCE_PATH, __LINE__);
    }
    if (samples != nullptr)
        sound_buffer_unlock(music_stream, samples, MUSIC_CHUNK_BYTES);
    thread_permit();

    // A looping tune always advances the head.
    if (got == MUSIC_CHUNK_BYTES || music_loop) {
        ring_advance();
        return;
    }
    // The end of a piece: silence after it (over its short last chunk).
    music_close_file();
    ring_write_silence();
    music_ended = 1;
}

void music_update_space()
{
    if (music_stream == nullptr) {
        // With no stream there is no play cursor, so the space is the bytes from the head to the
        // ring's end.
        music_space = MUSIC_RING_BYTES - music_head;
        return;
    }
    int32_t position = (int32_t)sound_buffer_get_position(music_stream);
    // Allows for one wrap of the cursor between updates. For example, with a 1000-byte ring, a
    // last position of 900 and a new one of 100 give 1100, so the space grows by 200.
    int32_t unwrapped = position < music_play_last ? position + MUSIC_RING_BYTES : position;
    music_space += unwrapped - music_play_last;
    music_play_last = position;
}

namespace {

// The fade shared by both forms: the stream's level falls to 0 in 64 steps
// of 2 ticks, waited by wait.
void music_fade(int32_t (*wait)(int32_t))
{
    // The busy flag lets music_continue wait for the fade to finish.
    music_busy = 1;
    int32_t level = sound_buffer_get_volume(music_stream);
    for (int32_t n = FADE_STEPS; n >= 0; n--) {
        // For example, at level 100 the volume is 100 at n = 63, 50 at n = 32 and 0 at n = 0.
        sound_buffer_set_volume(music_stream, n * level / FADE_STEPS);
        wait(FADE_STEP_TICKS);
    }
    sound_buffer_set_volume(music_stream, 0);
    sound_buffer_stop(music_stream);
    music_busy = 0;
    // The file is closed after the stream stops, so the reader thread sees no tune to refill.
    music_close_file();
}

// Wraps thread_sleep to the signature of ticks_busy_wait, so both can be passed to music_fade.
int32_t fade_sleep(int32_t ticks)
{
    thread_sleep(ticks);
    return ticks;
}

} // namespace

// Sleeps between steps, so the fade blocks its calling thread for 64 steps of 2 ticks. The busy
// form below spins instead.
void music_fade_out() { music_fade(fade_sleep); }
void music_fade_out_busy() { music_fade(ticks_busy_wait); }

void music_remember()
{
    if (music_file == nullptr)
        return;
    music_resume_pending++;
    // Copies the whole buffer, terminator included.
    std::memcpy(music_saved_name, music_name, MUSIC_NAME_SIZE);
    music_saved_kind = music_kind;
    music_saved_loop = music_loop;
    music_saved_loop_pos = music_loop_pos;
}

void music_continue()
{
    // With nothing pending, the stream is stopped and the file closed.
    if (music_resume_pending == 0) {
        music_fade_out();
        sound_buffer_set_volume(music_stream, 0);
        sound_buffer_stop(music_stream);
        music_busy = 0;
        music_close_file();
        return;
    }
    // Waits for a fade running on another thread to finish.
    while (music_busy)
        thread_sleep(BUSY_WAIT_TICKS);
    // Cleared even when music is off, so the pending tune is dropped.
    music_resume_pending = 0;
    if (!sound_music_on)
        return;
    music_loop = music_saved_loop;
    music_kind = music_saved_kind;
    music_loop_pos = music_saved_loop_pos;
    char name[MUSIC_NAME_SIZE];
    std::memcpy(name, music_saved_name, MUSIC_NAME_SIZE);
    // A local, terminated copy of the name is opened.
    name[MUSIC_NAME_SIZE - 1] = '\0';
    if (!file_exists(name))
        return;
    music_close_file();
    music_file = file_open(name, FILE_ACCESS_READ, FILE_OPEN, SOURCE_PATH, __LINE__);
    if (music_file == nullptr)
        return;
    // Starts from music_start_pos at MUSIC_RATE, not at the frequency the tune was first started
    // with.
    file_seek(music_file, music_start_pos);
    music_begin(name, MUSIC_RATE);
}

void music_pause()
{
    if (!dsound_ready)
        return;
    // The tune is remembered only if nothing is already pending and music is on.
    if (music_file != nullptr && !music_resume_pending && sound_music_on)
        music_remember();
    if (sound_is_playing(music_stream) == SOUND_PLAYING)
        music_fade_out_busy();
    // Dropping the stream makes music_is_playing return 0, and the next start gets a new stream.
    music_stream = nullptr;
    radio_channel = -1;
}

void music_resume()
{
    if (dsound_ready)
        music_continue();
}

int32_t music_is_playing()
{
    if (!dsound_ready || (!sound_music_on && !sound_speech_on) || music_stream == nullptr)
        return 0;
    // A looping tune always reports 0.
    return sound_is_playing(music_stream) == SOUND_PLAYING && !music_loop ? 1 : 0;
}

void music_shutdown()
{
    if (!dsound_ready)
        return;
    if (music_stream != nullptr) {
        sound_buffer_set_volume(music_stream, 0);
        sound_buffer_stop(music_stream);
    }
    music_close_file();
    music_resume_pending = 0;
    music_busy = 0;
}

void music_choose_next()
{
    int32_t flow = gameflow_get();
    // Outside the game and log screens the war-zone tune is chosen even while a tune streams,
    // replacing any remembered one.
    if ((flow == GAMEFLOW_SINGLE || flow == GAMEFLOW_CAMPAIGN) && !screen_visible("Game Screen") &&
        !screen_visible("Log Screen")) {
        int32_t zone = get_war_zone();
        // Zones Israel to Cyprus map to indices 0-2 of zone_tunes.
        if (zone >= WAR_ZONE_ISRAEL && zone <= WAR_ZONE_CYPRUS)
            music_choose(zone_tunes[zone - WAR_ZONE_ISRAEL]);
    }
    if (music_file != nullptr)
        return;
    if (flow == GAMEFLOW_SINGLE) {
        // In a single mission the theme is chosen only on its listed screens. A campaign chooses
        // nothing here, and any other flow chooses the theme.
        if (any_theme_screen_visible())
            music_choose(MUSIC_THEME);
    } else if (flow != GAMEFLOW_CAMPAIGN) {
        music_choose(MUSIC_THEME);
    }
}

void music_reader_step()
{
    if (music_file != nullptr) {
        music_update_space();
        // The ring is refilled only once MUSIC_REFILL_AT bytes are free; otherwise the reader
        // sleeps longer.
        if (music_space >= MUSIC_REFILL_AT)
            music_fill();
        else
            thread_sleep(READER_IDLE_TICKS);
        thread_sleep(READER_POLL_TICKS);
        return;
    }
    if (!music_ended) {
        thread_sleep(READER_IDLE_TICKS);
    } else {
        music_update_space();
        // The ended piece is stopped only once its samples and silence have drained.
        // music_continue then starts the pending tune or stops the music.
        if (music_space > MUSIC_DRAINED) {
            sound_buffer_set_volume(music_stream, 0);
            sound_buffer_stop(music_stream);
            music_ended = 0;
            music_continue();
        } else {
            thread_sleep(READER_POLL_TICKS);
        }
    }
    // With no file open, a next tune is queued for the following music_continue.
    if (music_file == nullptr)
        music_choose_next();
}

void music_reader_thread()
{
    thread_set_no_graphics();
    // Blocks until sound is ready, so no step runs without a sound system.
    thread_wait_flag(&dsound_ready);
    thread_set_period(READER_PERIOD);
    for (;;)
        music_reader_step();
}
