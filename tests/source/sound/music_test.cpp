// Streamed music with the play position set by the test.
#include "sound_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/sound/channel.h"
#include "library/sound/dsound.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "library/ui/object.h"
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"
#include "source/menus/missions/warzone.h"
#include "source/sound/music.h"
#include "source/sound/sound.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

namespace {

// A piece whose byte i is (i / 2048 + i) & 0x7f, so every chunk differs.
std::vector<uint8_t> piece(size_t bytes)
{
    std::vector<uint8_t> out(bytes);
    for (size_t i = 0; i < bytes; i++)
        out[i] = (uint8_t)((i / 2048 + i) & 0x7f);
    return out;
}

// Turns the game's backslash names into forward-slash paths under the current test directory and
// creates any missing folders, so the music code can open the piece by its game name.
void write_piece(const char *name, size_t bytes)
{
    std::string path = name;
    for (char &c : path)
        if (c == '\\')
            c = '/';
    fs::create_directories(fs::path(path).parent_path());
    std::vector<uint8_t> data = piece(bytes);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(data.data()), (std::streamsize)data.size());
}

// The ring's bytes from offset on.
std::vector<uint8_t> ring_bytes(uint32_t offset, uint32_t count)
{
    // Locks count bytes from offset, copies them and unlocks, so the test can compare what the
    // ring holds without holding the lock.
    uint8_t *p = sound_buffer_lock(music_stream, offset, count);
    std::vector<uint8_t> out(p, p + count);
    sound_buffer_unlock(music_stream, p, count);
    return out;
}

// Each music test starts in its own temporary directory, with the CD marker found and no stream,
// file or pending resume. Music is on and speech is off. TearDown shuts the music down before the
// base fixture's TearDown runs.
class Music : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        debug_init();
        test_enter_temp_dir();
        cd_find_drive("z44.rop");
        sound_music_on = 1;
        sound_speech_on = 0;
        music_file = nullptr;
        music_stream = nullptr;
        music_resume_pending = 0;
        music_ended = 0;
        music_busy = 0;
        gameflow_state = 0;
        current_war_zone = 0;
        menu_root = nullptr;
    }
    void TearDown() override
    {
        music_shutdown();
        SoundTest::TearDown();
    }
};

} // namespace

// The first fill writes the ring up to MUSIC_KEEP_FREE short of full, so the head stands at
// MUSIC_RING_BYTES − MUSIC_KEEP_FREE. Moving the play position on by 401408 frees that much, and
// the next reader step refills it. The refill wraps the head past the end of the ring, so the
// start of the ring now holds the file's bytes from offset MUSIC_RING_BYTES onward.
TEST_F(Music, AFillKeeps128KBFreeAndTheRingWraps)
{
    write_piece("sound\\theme.raw", 3000000);
    music_play_theme();
    ASSERT_NE(music_file, nullptr);
    EXPECT_EQ(music_space, MUSIC_KEEP_FREE);
    EXPECT_EQ(music_head, MUSIC_RING_BYTES - MUSIC_KEEP_FREE);
    EXPECT_EQ(sound_is_playing(music_stream), SOUND_PLAYING);
    EXPECT_EQ(ring_bytes(0, 4096), std::vector<uint8_t>(piece(4096)));

    // The play position moves on: the thread fills to the end of the ring and
    // on from its start.
    sound_buffer_set_position(music_stream, 401408);
    music_reader_step();
    EXPECT_EQ(music_space, MUSIC_KEEP_FREE);
    EXPECT_EQ(music_head, (MUSIC_RING_BYTES - MUSIC_KEEP_FREE + 401408) % MUSIC_RING_BYTES);
    std::vector<uint8_t> whole = piece(3000000);
    EXPECT_EQ(ring_bytes(0, 2048), std::vector<uint8_t>(whole.begin() + MUSIC_RING_BYTES, whole.begin() + MUSIC_RING_BYTES + 2048));
    // The play position wraps too: what it passed is free again.
    sound_buffer_set_position(music_stream, 2048);
    music_reader_step();
    EXPECT_LE(music_space, MUSIC_KEEP_FREE);
    EXPECT_GT(music_space, MUSIC_KEEP_FREE - MUSIC_CHUNK_BYTES);
    EXPECT_EQ((music_head + music_space) % MUSIC_RING_BYTES, 2048) << "the head runs the free space ahead of the play position";
}

// The 5000-byte piece gives the head two 2048-byte chunks. After them the ring holds
// MUSIC_SILENT_CHUNKS chunks of 0x80 silence, and the file is closed and marked as ended.
TEST_F(Music, TheEndOfAPieceIsFollowedByFiveSilentChunksThenTheNextTune)
{
    write_piece("sound\\theme.raw", 5000);
    music_play_theme();
    EXPECT_EQ(music_file, nullptr);
    EXPECT_EQ(music_ended, 1);
    EXPECT_EQ(music_head, 2 * 2048 + MUSIC_SILENT_CHUNKS * 2048);
    EXPECT_EQ(ring_bytes(4096, MUSIC_SILENT_CHUNKS * 2048), std::vector<uint8_t>(MUSIC_SILENT_CHUNKS * 2048, 0x80));
    EXPECT_EQ(ring_bytes(0, 4096), piece(4096));

    // The next tune starts once no more than 12 KB are left to play.
    sound_buffer_set_position(music_stream, 1000);
    // With far more than 12 KB still to play, this step only picks the next tune and leaves it
    // pending.
    music_reader_step();
    EXPECT_EQ(music_file, nullptr);
    EXPECT_EQ(music_resume_pending, 1) << "the theme is chosen";
    // 12288 bytes left is not yet few enough, while 12287 bytes left starts the pending tune.
    sound_buffer_set_position(music_stream, (uint32_t)music_head - 12288);
    music_reader_step();
    EXPECT_EQ(music_file, nullptr) << "12288 bytes still to play";
    sound_buffer_set_position(music_stream, (uint32_t)music_head - 12287);
    music_reader_step();
    // With gameflow and zone both 0 from SetUp, the tune chosen is the theme.
    EXPECT_STREQ(music_name, "sound\\theme.raw");
    EXPECT_EQ(music_ended, 1) << "the theme played again, to its end";
}

// Each row sets the game flow, the war zone and the one screen shown, if any, and then checks
// which tune music_choose_next leaves pending. In single and campaign play a zone 1 to 3 picks
// that zone's tune, while zone 4 picks nothing. Showing the preferences screen or game screen in
// single play picks the theme. The log screen in a campaign picks nothing. The other flows pick
// the theme whatever the zone.
TEST_F(Music, TheNextTuneFollowsFlowZoneAndScreens)
{
    ui_object root{}, game{}, log{}, prefs{};
    std::strcpy(game.name, "Game Screen");
    std::strcpy(log.name, "Log Screen");
    std::strcpy(prefs.name, "Preferences Screen");
    root.first_child = &game;
    game.next = &log;
    log.next = &prefs;
    menu_root = &root;
    ui_hit_list_stale = 0;
    struct row {
        int32_t flow, zone;
        ui_object *shown;
        const char *tune; // null: nothing chosen
    };
    const row rows[] = {
        {GAMEFLOW_SINGLE, 1, nullptr, "sound\\syria.raw"},   {GAMEFLOW_SINGLE, 2, nullptr, "sound\\china.raw"},
        {GAMEFLOW_CAMPAIGN, 3, nullptr, "sound\\greek.raw"}, {GAMEFLOW_CAMPAIGN, 4, nullptr, nullptr},
        {GAMEFLOW_SINGLE, 4, nullptr, nullptr},               {GAMEFLOW_SINGLE, 1, &prefs, "sound\\theme.raw"},
        {GAMEFLOW_SINGLE, 2, &game, "sound\\theme.raw"},      {GAMEFLOW_CAMPAIGN, 2, &log, nullptr},
        {GAMEFLOW_CAMPAIGN, 1, &prefs, "sound\\syria.raw"},   {GAMEFLOW_NONE, 1, nullptr, "sound\\theme.raw"},
        {GAMEFLOW_TRAINING, 4, nullptr, "sound\\theme.raw"},  {GAMEFLOW_QUICK_START, 3, &game, "sound\\theme.raw"},
    };
    for (const row &r : rows) {
        gameflow_state = r.flow;
        current_war_zone = r.zone;
        for (ui_object *o : {&game, &log, &prefs})
            o->shown = o == r.shown;
        // Both are cleared on each row so that a row expecting nothing cannot pass on the result
        // of the row before it.
        music_resume_pending = 0;
        music_saved_name[0] = '\0';
        music_choose_next();
        if (r.tune == nullptr) {
            EXPECT_EQ(music_resume_pending, 0) << r.flow << " " << r.zone;
        } else {
            EXPECT_EQ(music_resume_pending, 1) << r.flow << " " << r.zone;
            EXPECT_STREQ(music_saved_name, r.tune) << r.flow << " " << r.zone;
            EXPECT_EQ(music_saved_kind, MUSIC_KIND_MUSIC);
        }
    }
}

TEST_F(Music, PauseAndResumeStartTheLoopingPieceAgainFromItsBeginning)
{
    app_active = 1;
    timer_start(); // the pause fades out on the clock
    write_piece("sound\\syria.raw", 400000);
    music_start("sound\\syria.raw", MUSIC_KIND_MUSIC, MUSIC_RATE, 1, 0);
    // The play position is moved on and the reader stepped, so the head has advanced before the
    // pause. The resumed piece must therefore restart from the start of the file rather than carry
    // on.
    sound_buffer_set_position(music_stream, 300000);
    int32_t head = music_head;
    music_reader_step();
    ASSERT_NE(music_head, head);
    // The pause closes both the stream and the file but leaves a resume pending. The resume then
    // reopens the same name with looping still on.
    music_pause();
    EXPECT_EQ(music_stream, nullptr);
    EXPECT_EQ(music_file, nullptr);
    EXPECT_EQ(music_resume_pending, 1);
    music_resume();
    ASSERT_NE(music_file, nullptr);
    EXPECT_EQ(music_resume_pending, 0);
    EXPECT_STREQ(music_name, "sound\\syria.raw");
    EXPECT_EQ(music_loop, 1);
    EXPECT_EQ(ring_bytes(0, 2048), piece(2048)) << "from the start of the file";
    EXPECT_EQ(sound_is_playing(music_stream), SOUND_PLAYING);
    timer_stop();
}

// With music off, a music piece does not start, and the theme still needs music on even when
// speech is on. A name of MUSIC_NAME_SIZE characters is refused. With speech on, a piece started
// directly with music_start plays even though music is off.
TEST_F(Music, NothingPlaysWithMusicAndSpeechOffOrAnOverlongName)
{
    write_piece("sound\\theme.raw", 5000);
    sound_music_on = 0;
    music_start("sound\\theme.raw", MUSIC_KIND_MUSIC, MUSIC_RATE, 0, 0);
    EXPECT_EQ(music_file, nullptr);
    EXPECT_EQ(music_ended, 0);
    sound_speech_on = 1;
    music_play_theme();
    EXPECT_EQ(music_ended, 0) << "the theme needs music on";
    std::string longer(MUSIC_NAME_SIZE, 'a');
    music_start(longer.c_str(), MUSIC_KIND_SPEECH, 22000, 0, 0);
    EXPECT_EQ(music_ended, 0);
    music_start("sound\\theme.raw", MUSIC_KIND_MUSIC, MUSIC_RATE, 0, 0);
    EXPECT_EQ(music_ended, 1) << "with speech on a piece still plays";
    EXPECT_EQ(music_is_playing(), 1);
}
