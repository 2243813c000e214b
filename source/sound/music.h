// Streamed music: long raw sound files (the front-end tunes, the debriefing
// jingles, the spoken briefings) played from disk through the one 1 MB
// looping stream buffer of the sound layer. The cooperative thread "Music
// Reader Thread" keeps the ring filled ahead of the play position, notices
// the end of a piece and picks the next tune from the front end's state. A
// piece cut short by a pause or by another piece can be remembered and
// started again (from its beginning).
//
// Files are raw 8-bit PCM without a header: music (kind 2) is stereo,
// speech (kind 1) mono. The tunes play at 22000 Hz.
#pragma once
#include <cstdint>

struct audio_buffer;
struct file_record;

enum : int32_t { MUSIC_KIND_SPEECH = 1, MUSIC_KIND_MUSIC = 2 };
enum : int32_t {
    MUSIC_NAME_SIZE = 256,
    MUSIC_RATE = 22000,
    MUSIC_RING_BYTES = 1048576,
    MUSIC_CHUNK_BYTES = 2048,
    MUSIC_KEEP_FREE = 131072,      // a fill stops once no more than this is free
    MUSIC_REFILL_AT = 12288,       // the thread fills once at least this is free
    MUSIC_SILENT_CHUNKS = 5,       // written after the end of a piece
    MUSIC_DRAINED = MUSIC_RING_BYTES - MUSIC_REFILL_AT
};

extern const char *const MUSIC_THEME;

extern file_record *music_file;
extern audio_buffer *music_stream;
extern int32_t music_head;
extern int32_t music_space;
extern int32_t music_play_last;
extern char music_name[MUSIC_NAME_SIZE];
extern int32_t music_kind;
extern int32_t music_loop;
extern int32_t music_loop_pos;
extern int32_t music_ended;
extern int32_t music_busy;
extern int32_t music_resume_pending;
extern char music_saved_name[MUSIC_NAME_SIZE];
extern int32_t music_saved_kind;
extern int32_t music_saved_loop;
extern int32_t music_saved_loop_pos;
extern int32_t music_start_pos;
// Preferences "Sound Music" and "Sound Speech".
extern int32_t sound_music_on;
extern int32_t sound_speech_on;

// Once at start-up (end of sound_initialise): the ring is empty, the reader
// thread starts, and the movie player's music hooks are installed.
void music_startup();
// Starts a file, replacing what plays. A name of MUSIC_NAME_SIZE characters
// or more plays nothing; a missing file leaves silence.
void music_start(const char *name, int32_t kind, int32_t frequency, int32_t loop, int32_t loop_pos);
void music_play_theme();
// Stops the stream for a while (before a flight, around a movie), keeping
// the piece to start again with music_resume.
void music_pause();
void music_resume();
int32_t music_is_playing();
void music_shutdown();

// The workings, for the reader thread and the tests.
void music_fill();
void music_read_chunk();
void music_update_space();
void music_fade_out();
void music_fade_out_busy();
void music_remember();
void music_continue();
// One turn of the reader thread's loop.
void music_reader_step();
void music_reader_thread();
// Picks the next tune from the game flow, the war zone and the screens shown.
void music_choose_next();
