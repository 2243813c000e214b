/*
 * Builds movies with movie_writer, writes them into a fresh temporary folder, and drives the
 * player through them on a fake clock that advances one tick per reading. The Movie fixture's
 * SetUp installs that clock and clears the player's trace. TearDown releases any CD root and
 * restores Z44_CD and the music hooks. Tests read the trace to see which player steps ran and in
 * what order. Each pixel and palette entry can be computed back from its frame number, so display
 * checks can name exact colours.
 */
#include <gtest/gtest.h>

#include "library/animplay/anim.h"
#include "library/animplay/animio.h"
#include "library/debug/fatal.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/screen.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "library/system/input.h"
#include "library/system/window.h"
#include "platform/audio/audio.h"
#include "platform/display/surface.h"
#include "platform/host/present.h"
#include "platform/movie/player.h"
#include "support/tempdir.h"
#include "tools/moviemaker/movie_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using bytes = std::vector<uint8_t>;

// The tick the fake clock returns next; each reading moves it on by one, so a player that polls
// for a frame's due tick advances it just by waiting.
int32_t fake_now;
int32_t fake_clock() { return fake_now++; }

// Frame k: pixel (x, y) = (x + y + k) & 255, palette entry i = (i, 255 - i, k).
bytes picture(const movie_params &s, uint32_t k)
{
    bytes p((size_t)s.width * s.height);
    // Values wrap at 256, so pixel (200, 100) of frame 0 is 44.
    for (uint32_t y = 0; y < s.height; y++)
        for (uint32_t x = 0; x < s.width; x++)
            p[(size_t)y * s.width + x] = (uint8_t)(x + y + k);
    return p;
}

// Blue carries the frame number, so every frame's palette differs and a check can tell which
// palette was shown last.
bytes palette(uint32_t k)
{
    bytes p(768);
    for (uint32_t i = 0; i < 256; i++) {
        p[3 * i] = (uint8_t)i;
        p[3 * i + 1] = (uint8_t)(255 - i);
        p[3 * i + 2] = (uint8_t)k;
    }
    return p;
}

// At 10 frames a second, 8,000 Hz mono 8-bit sound comes to 800 sound bytes per frame.
movie_params small_params()
{
    movie_params s;
    s.width = 64;
    s.height = 40;
    s.rate_num = 10;
    s.sound_channels = 1;
    s.sound_bits = 8;
    s.sound_rate = 8000;
    return s;
}

// A movie of frames frames, each with a palette and 800 bytes of a tone.
bytes make_movie(uint32_t frames, movie_coding coding = movie_coding::automatic, movie_params s = small_params())
{
    movie_writer w(s, coding);
    for (uint32_t k = 0; k < frames; k++) {
        // 8000 / 10 * 1 * 8 / 8 = 800 bytes; a movie with no sound channels gets an empty sound
        // block.
        bytes sound(s.sound_channels ? s.sound_rate / s.rate_num * s.sound_channels * s.sound_bits / 8 : 0);
        for (size_t i = 0; i < sound.size(); i++)
            sound[i] = (uint8_t)(i % 20 < 10 ? 0xc0 : 0x40);
        bytes pal = palette(k);
        w.add_frame(picture(s, k), pal.data(), sound);
    }
    return w.bytes();
}

void write_file(const fs::path &path, const bytes &b)
{
    // Parent folders such as "anims" are created first.
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(b.data()), (std::streamsize)b.size());
}

// Offset of frame k's record in a movie made by make_movie.
size_t frame_offset(const bytes &movie, uint32_t k)
{
    // The header takes 32 bytes, and each record holds its total length in bytes 4 to 7, low byte
    // first, so adding the lengths steps from record to record.
    size_t at = 32;
    for (uint32_t i = 0; i < k; i++)
        at += movie[at + 4] | movie[at + 5] << 8 | movie[at + 6] << 16 | (size_t)movie[at + 7] << 24;
    return at;
}

// Packs palette entry i as 0xRRGGBB, the form in which the displayed pixels are compared.
uint32_t xrgb(const bytes &pal, uint8_t i) { return (uint32_t)pal[3 * i] << 16 | (uint32_t)pal[3 * i + 1] << 8 | pal[3 * i + 2]; }

class Movie : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test works in a fresh temporary folder, kept in work so the CD test can place a
        // sibling folder next to it.
        work = test_enter_temp_dir();
        fake_now = 500;
        anim_clock_hook = fake_clock;
        movie_trace_clear();
        const char *data_set = getenv("Z44_CD");
        // The data set's folder is saved so that TearDown can restore it after a test repoints
        // Z44_CD.
        saved_cd = data_set != nullptr ? data_set : "";
    }
    void TearDown() override
    {
        // No CD root found, and the data set's folder, for the next test;
        // the music is nobody's to pause.
        if (cd_root != nullptr)
            memory_free(cd_root, "\\tests\\movie", 0);
        cd_root = nullptr;
        setenv("Z44_CD", saved_cd.c_str(), 1);
        movie_music_pause_hook = nullptr;
        movie_music_resume_hook = nullptr;
    }
    void open_display()
    {
        // Display requests are installed before the display is created; the request reports
        // success by setting created[0] to 1.
        ddraw_install_requests();
        intptr_t created[1] = {0};
        window_request(REQ_DISPLAY_CREATE, reinterpret_cast<intptr_t>(created));
        ASSERT_EQ(created[0], 1);
        ASSERT_EQ(set_video_mode(VMODE_640X480), 1);
    }
    std::string work;
    std::string saved_cd;
};

// A clock that posts an event into the input ring at its 30th reading.
input_event scripted_event;
int32_t clock_calls;
int32_t clock_with_event()
{
    // The event is posted on the 30th reading only; each later reading just advances the clock.
    if (++clock_calls == 30)
        event_post(&scripted_event);
    return fake_now++;
}

// -1 means that hook was never called.
int32_t pause_arg = -1, resume_arg = -1;
void music_pause(int32_t v) { pause_arg = v; }
void music_resume(int32_t v) { resume_arg = v; }

} // namespace

TEST_F(Movie, AMadeMoviePlaysItsFrameCountAtItsRate)
{
    open_display();
    write_file("m.rpl", make_movie(12));
    std::string why;
    movie_player *m = movie_open("m.rpl", MOVIE_BUFFER_BYTES, &why);
    ASSERT_NE(m, nullptr) << why;
    EXPECT_EQ(movie_width(m), 64u);
    EXPECT_EQ(movie_height(m), 40u);
    EXPECT_EQ(movie_frame_count(m), 12u);
    EXPECT_EQ(movie_sound_channels(m), 1u);
    EXPECT_EQ(movie_sound_rate(m), 8000u);
    EXPECT_EQ(movie_sound_precision(m), 8u);
    movie_video_init(m, 0, 0, 640, 480);
    movie_playback_init(m);
    movie_timer_start(m, fake_clock);
    int32_t start = fake_now;
    movie_video_map(m);
    int32_t shown = 0;
    while (movie_play_frame(m) == MOVIE_FRAME_SHOWN)
        shown++;
    EXPECT_EQ(shown, 12);
    EXPECT_EQ(movie_current_frame(m), 12u);
    // Twelve frames leave 11 intervals of 20 ticks, so at least 220 readings must pass.
    EXPECT_GE(fake_now - start, 11 * 20) << "twelve frames at 10 per second";
    EXPECT_EQ(movie_play_frame(m), MOVIE_FRAME_END);
    movie_shutdown(m);
    // 64x40 fits 10 times into 640x480: 640x400 centred, rows 40..439.
    std::vector<uint32_t> px;
    int32_t w, h;
    surface_visible_xrgb(px, w, h);
    ASSERT_EQ(w, 640);
    // Frame 11 is the last one shown, so its palette is the one on screen.
    bytes pal = palette(11);
    EXPECT_EQ(px[0], xrgb(pal, 0)) << "the area outside the picture is cleared to colour 0";
    EXPECT_EQ(px[39 * 640 + 639], xrgb(pal, 0));
    // The picture's top-left pixel (0, 0) in frame 11 has value 11.
    EXPECT_EQ(px[40 * 640], xrgb(pal, 11));
    // Screen column 59 and row 110 fall in picture pixel (5, 7) at ten times scale, whose value is
    // 5 + 7 + 11 = 23.
    EXPECT_EQ(px[(40 + 10 * 7) * 640 + 10 * 5 + 9], xrgb(pal, (uint8_t)(5 + 7 + 11)));
    EXPECT_EQ(px[440 * 640], xrgb(pal, 0));
}

TEST_F(Movie, EveryCodingGivesTheSamePictures)
{
    for (movie_coding c : {movie_coding::raw, movie_coding::rle, movie_coding::lzss}) {
        write_file("c.rpl", make_movie(3, c));
        std::string why;
        movie_player *m = movie_open("c.rpl", MOVIE_BUFFER_BYTES, &why);
        ASSERT_NE(m, nullptr) << why;
        movie_video_init(m, 0, 0, 64, 40);
        movie_video_map(m);
        while (movie_play_frame(m) == MOVIE_FRAME_SHOWN) {
        }
        EXPECT_EQ(movie_current_frame(m), 3u);
        std::vector<uint32_t> px;
        int32_t w, h;
        ASSERT_TRUE(host_latest_frame(px, w, h)); // no display: a 640x480 frame of its own
        // With the picture unscaled at the top left, pixel (63, 39) of frame 2 has value 63 + 39 +
        // 2 = 104.
        EXPECT_EQ(px[(size_t)39 * 640 + 63], xrgb(palette(2), (uint8_t)(63 + 39 + 2)));
        movie_shutdown(m);
    }
}

TEST_F(Movie, TruncatedOrBadFilesAreRefusedWithAClearError)
{
    bytes good = make_movie(5);
    struct Case {
        const char *what;
        bytes file;
        const char *error;
    };
    // cut keeps the first n bytes of the good file; with replaces one byte of it.
    auto cut = [&](size_t n) { return bytes(good.begin(), good.begin() + (long)n); };
    auto with = [&](size_t at, uint8_t v) {
        bytes b = good;
        b[at] = v;
        return b;
    };
    // Bytes changed in the header: magic at 0, version at 4, width at 8 and 9 (64 becomes 0, hence
    // "0x40" with the height of 40), frame rate at 12 and channels at 20. Bytes changed in a frame
    // record: the mark at 0, the size at 4 and the coding at 9. A cut inside the 32-byte header is
    // reported against the header; a full header with no frames is reported as plain truncation.
    const Case cases[] = {
        {"empty", {}, "the file is truncated in its header"},
        {"half a header", cut(16), "the file is truncated in its header"},
        {"header only", cut(32), "the file is truncated"},
        {"cut inside frame 3", cut(frame_offset(good, 3) + 100), "the file is truncated at frame 3"},
        {"cut before frame 4", cut(frame_offset(good, 4)), "the file is truncated at frame 4"},
        {"last byte missing", cut(good.size() - 1), "the file is truncated at frame 4"},
        {"wrong magic", with(0, 'X'), "not a movie file"},
        {"version 2", with(4, 2), "movie version 2 with a header of 32 bytes is not known"},
        {"width 0", [&] { bytes b = with(8, 0); b[9] = 0; return b; }(), "picture size 0x40 is out of range"},
        {"rate 0", with(12, 0), "frame rate 0/1 is out of range"},
        {"3 channels", with(20, 3), "sound format 3 channels of 8 bits is not known"},
        {"frame mark", with(frame_offset(good, 2), 'X'), "frame 2 has no frame mark"},
        {"frame size", with(frame_offset(good, 1) + 4, 1), "frame 1 has a bad size"},
        {"coding 7", with(frame_offset(good, 0) + 9, 7), "frame 0 has a bad picture (coding 7)"},
    };
    for (const Case &c : cases) {
        write_file("bad.rpl", c.file);
        std::string why;
        movie_player *m = movie_open("bad.rpl", MOVIE_BUFFER_BYTES, &why);
        EXPECT_EQ(m, nullptr) << c.what;
        EXPECT_NE(why.find(c.error), std::string::npos) << c.what << ": " << why;
        movie_shutdown(m);
    }
    std::string why;
    EXPECT_EQ(movie_open("missing.rpl", MOVIE_BUFFER_BYTES, &why), nullptr);
    EXPECT_EQ(why, "cannot open the file");
    write_file("big.rpl", good);
    // A 1,000-byte buffer cannot hold one frame, whose palette and sound alone take 1,568 bytes.
    EXPECT_EQ(movie_open("big.rpl", 1000, &why), nullptr) << "a frame larger than the buffer";
}

TEST_F(Movie, APictureThatDoesNotUnpackStopsThePlayAtItsFrame)
{
    bytes movie = make_movie(6, movie_coding::lzss);
    // Frame 4's picture: make its first reference ask for more than the picture.
    size_t at = frame_offset(movie, 4) + 20 + 768;
    // The packed picture begins after the record's 20-byte header and its 768-byte palette.
    movie[at] = 0xff;
    movie[at + 1] = 0xff;
    movie[at + 2] = 0xff;
    write_file("broken.rpl", movie);
    std::string why;
    movie_player *m = movie_open("broken.rpl", MOVIE_BUFFER_BYTES, &why);
    ASSERT_NE(m, nullptr) << why;
    int32_t result;
    while ((result = movie_play_frame(m)) == MOVIE_FRAME_SHOWN) {
    }
    // Frames 0 to 3 play, and the current frame stays at the one that failed.
    EXPECT_EQ(result, MOVIE_FRAME_ERROR);
    EXPECT_EQ(movie_current_frame(m), 4u);
    EXPECT_STREQ(movie_error(m), "frame 4 does not unpack to its picture");
    movie_shutdown(m);
}

TEST_F(Movie, SoundGoesToItsOwnBufferAndIsHeard)
{
    audio_select_backend(AUDIO_BACKEND_HEADLESS, nullptr);
    audio_device *device = audio_device_open();
    ASSERT_NE(device, nullptr);
    write_file("s.rpl", make_movie(4));
    std::string why;
    movie_player *m = movie_open("s.rpl", MOVIE_BUFFER_BYTES, &why);
    ASSERT_NE(m, nullptr);
    // Refused because the movie is mono.
    EXPECT_FALSE(movie_sound_init(m, 0x4000, 4096, 2, 8000, 8)) << "not the movie's format";
    ASSERT_TRUE(movie_sound_init(m, 0x4000, 4096, 1, 8000, 8));
    // One played frame queues its sound. 480 output frames at 48,000 Hz is 10 ms of mix, which
    // must carry some of the tone.
    movie_play_frame(m);
    std::vector<int16_t> out(2 * 480);
    audio_mix(out.data(), 480, 48000);
    EXPECT_NE(*std::max_element(out.begin(), out.end()), 0);
    movie_sound_shutdown(m);
    movie_shutdown(m);
    // Shutting down the movie's sound leaves no audio buffer behind.
    EXPECT_EQ(audio_buffer_count(), 0u);
    audio_device_close(device);
}

TEST_F(Movie, PlayRunsTheSetUpAndShutdownInOrder)
{
    open_display();
    write_file("anims/intro.rpl", make_movie(5));
    movie_music_pause_hook = music_pause;
    movie_music_resume_hook = music_resume;
    // Read before the play, so the check afterwards shows that play toggled the mode and back.
    int32_t exclusive = ddraw_exclusive;
    // The name is given in upper case with backslashes and still finds anims/intro.rpl written in
    // lower case.
    EXPECT_EQ(movie_play("ANIMS\\INTRO.RPL"), 1);
    // Five "frame" entries for five frames; sound shutdown comes before timer stop and video
    // shutdown.
    const std::vector<std::string> want = {
        "open", "video_system_init", "sound_system_init", "video_init", "playback_mode_init", "sound_init",
        "sound_sync_adjust", "playback_init", "timer_start", "video_map", "frame", "frame", "frame", "frame",
        "frame", "sound_shutdown", "timer_stop", "video_shutdown", "shutdown", "playback_mode_return",
        "video_system_shutdown", "sound_system_shutdown"};
    EXPECT_EQ(movie_trace(), want);
    EXPECT_EQ(pause_arg, 1);
    EXPECT_EQ(resume_arg, 1) << "the result of setting 640x480 again";
    EXPECT_EQ(surface_width(), 640);
    EXPECT_EQ(ddraw_exclusive, exclusive) << "toggled twice";
    EXPECT_STREQ(movie_last_error(), "");
}

TEST_F(Movie, AMissingFileDoesNothing)
{
    pause_arg = -1;
    movie_music_pause_hook = music_pause;
    // A missing file counts as success: nothing is opened or traced, and the music is never
    // paused.
    EXPECT_EQ(movie_play("anims\\none.rpl"), 1);
    EXPECT_TRUE(movie_trace().empty());
    EXPECT_EQ(pause_arg, -1);
}

TEST_F(Movie, AKeyPressOrClickStopsAfterTheNextFrameAndIsSwallowed)
{
    write_file("k.rpl", make_movie(10));
    struct Case {
        const char *what;
        input_event event;
        long frames;
    };
    // Frames come every 20 ticks of a clock that moves one tick per reading;
    // the event arrives while frame 2 waits, so the check before frame 3
    // sees it and frame 3 is the last.
    const Case cases[] = {
        {"key press", {EV_KEY, 0x1E, 0, 0, 0}, 4},
        {"key release", {EV_KEY, 0x1E | 0x80, 0, 0, 0}, 10},
        {"mouse click", {EV_MOUSE_CLICK, 1, 10, 10, 0}, 4},
        {"mouse move", {EV_MOUSE_MOVE, 0, 10, 10, 0}, 10},
    };
    // The hook stays replaced for the rest of this test; the next test's SetUp puts fake_clock
    // back.
    anim_clock_hook = clock_with_event;
    for (const Case &c : cases) {
        scripted_event = c.event;
        // The reading count is reset for each case, so the event is posted at the 30th reading
        // again.
        clock_calls = 0;
        movie_trace_clear();
        EXPECT_EQ(movie_open_and_play("k.rpl"), 1);
        // A key press or a click stops play after frame 3, so 4 frames show; a key release and a
        // mouse move are ignored, so all 10 play.
        EXPECT_EQ(std::count(movie_trace().begin(), movie_trace().end(), "frame"), c.frames) << c.what;
        input_event left;
        // event_get returns 0 when no event is left.
        EXPECT_EQ(event_get(&left), 0) << c.what << ": the ring is emptied";
    }
}

TEST_F(Movie, TheCdCopyComesFirstThenTheNameAsGiven)
{
    // The fake CD root sits next to the work folder and holds the marker z44.rop; Z44_CD points
    // the drive search at it.
    std::string cd = work + "-cd";
    write_file(fs::path(cd) / "z44.rop", {1});
    setenv("Z44_CD", cd.c_str(), 1);
    cd_find_drive("z44.rop");
    ASSERT_NE(cd_root, nullptr);
    // Only under the CD root: played from there.
    write_file(fs::path(cd) / "anims" / "c1_fin.rpl", make_movie(2));
    // The file is found although it exists only under the CD root.
    EXPECT_EQ(file_exists("anims\\c1_fin.rpl"), 1);
    EXPECT_EQ(movie_open_and_play("anims\\c1_fin.rpl"), 1);
    EXPECT_EQ(std::count(movie_trace().begin(), movie_trace().end(), "frame"), 2);
    // Both: the CD copy (3 frames) wins over the working copy (4 frames).
    write_file(fs::path(cd) / "anims" / "k1_fin.rpl", make_movie(3));
    write_file("anims/k1_fin.rpl", make_movie(4));
    movie_trace_clear();
    movie_open_and_play("anims\\k1_fin.rpl");
    EXPECT_EQ(std::count(movie_trace().begin(), movie_trace().end(), "frame"), 3);
    // A broken CD copy falls back to the working copy.
    write_file(fs::path(cd) / "anims" / "k1_fin.rpl", bytes(10, 0));
    movie_trace_clear();
    movie_open_and_play("anims\\k1_fin.rpl");
    EXPECT_EQ(std::count(movie_trace().begin(), movie_trace().end(), "frame"), 4);
    // The fake CD folder is removed; TearDown frees cd_root and restores Z44_CD.
    fs::remove_all(cd);
}

TEST_F(Movie, AnUnplayableFileReturnsZeroAndSaysWhy)
{
    bytes movie = make_movie(5);
    // The file ends 10 bytes into frame 2.
    movie.resize(frame_offset(movie, 2) + 10);
    write_file("short.rpl", movie);
    EXPECT_EQ(movie_open_and_play("short.rpl"), 0);
    EXPECT_STREQ(movie_last_error(), "the file is truncated at frame 2");
}

TEST_F(Movie, AnOverLongNameIsFatal)
{
    debug_init();
    std::string name(48, 'a');
    // A 48-character name exits with code 10, and the message names the file and the module.
    EXPECT_EXIT(movie_open_and_play(name.c_str()), testing::ExitedWithCode(10),
                "FATAL \\*\\*\\* Animation filename too long: a{48}\\. \\(\\\\library\\\\animplay\\\\anim:");
    std::string ok(47, 'a');
    // 47 characters pass the length check, and the call returns 0 rather than exiting.
    EXPECT_EQ(movie_open_and_play(ok.c_str()), 0);
}
