// The datakit's sounds: the same bytes every run, loops that join without a
// click, voices in the voice rows, the tunes, the spoken mission texts, and
// headroom for the loudest sounds together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "library/sound/dsound.h"
#include "platform/audio/audio.h"
#include "support/tempdir.h"
#include "support/text_file.h"

namespace fs = std::filesystem;

namespace {

using bytes = std::vector<uint8_t>;

fs::path cd() { return fs::path(std::getenv("Z44_CD")); }

bytes read_file(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

int run_datakit(const fs::path &folder, const std::string &writers)
{
    std::string command = std::string(std::getenv("Z44_BINARY_DIR")) + "/tools/datakit " + folder.string() + " " + writers;
    return std::system(command.c_str());
}

// The sample files in row order, as the sample table names them.
std::vector<std::string> sample_files()
{
    std::vector<std::string> names = {
        "Z44ENG", "Z44ENGST", "Z44ENGWD", "AFTBURN", "SQUEAK", "CRASH", "MEDHIT22", "SMLHIT22", "XPLBIG11",
        "XPLLRG11", "XPLMED11", "XPLSML11", "GUN22", "SWINDER", "A2A222K", "BOMRAC22", "FUELAR11", "MNELY122",
        "MNELY222", "SMARMS11", "AA22", "SRF2AR11", "jetfuel", "chaff", "flare", "WRNG1", "WRNG2", "WRNG3",
        "WRNG4", "WRNG5", "SIDELOCK", "STALLW11", "PINGCLIK", "HELI11", "TRAIN", "TANK", "TRUCK", "FREEFAL",
        "POWERWP", "UNPWRWP", "M60", "AK47", "MORTAR", "ARTILERY", "AIR2S22", "GEAR_WHL", "GEAR_DOR", "AIRBRAKE",
        "EJECT"};
    for (std::string &n : names)
        n += ".raw";
    char name[32];
    for (int row = 49; row <= 206; row++) {
        if (row <= 50)
            std::snprintf(name, sizeof name, "gndc%04d.raw", row - 48);
        else if (row <= 130)
            std::snprintf(name, sizeof name, "CHAT%04d.raw", row - 50);
        else if (row <= 159)
            std::snprintf(name, sizeof name, "drone%03d.raw", row - 130);
        else if (row <= 164)
            std::snprintf(name, sizeof name, "drone%03d.raw", row - 128);
        else if (row <= 184)
            std::snprintf(name, sizeof name, "call%04d.RAW", row - 164);
        else if (row <= 194)
            std::snprintf(name, sizeof name, "TPLR%04d.RAW", row - 164);
        else if (row <= 200)
            std::snprintf(name, sizeof name, "vms%05d.RAW", row - 194);
        else
            std::snprintf(name, sizeof name, "gndc%04d.RAW", row - 198);
        names.push_back(name);
    }
    return names;
}

int rate_of(int row)
{
    for (int fast : {6, 7, 12, 15, 17, 18, 20, 44})
        if (row == fast)
            return 22050;
    return 11025;
}

// The share of 20 ms frames loud enough to hear, and of frames whose
// zero-crossing count differs from the frame before (a voice keeps
// changing; a steady tone does not).
struct voice_measure {
    double loud_share;
    double changing_share;
};

voice_measure measure(const bytes &s, int rate)
{
    size_t frame = (size_t)rate / 50;
    int loud = 0, changing = 0, frames = 0, last_crossings = -1;
    for (size_t at = 0; at + frame <= s.size(); at += frame, frames++) {
        double sum = 0;
        int crossings = 0;
        for (size_t i = at; i < at + frame; i++) {
            double x = (s[i] - 128) / 128.0;
            sum += x * x;
            if (i > at && (s[i] >= 128) != (s[i - 1] >= 128))
                crossings++;
        }
        loud += std::sqrt(sum / (double)frame) > 0.04;
        changing += last_crossings >= 0 && std::abs(crossings - last_crossings) > 2;
        last_crossings = crossings;
    }
    return {frames ? (double)loud / frames : 0, frames ? (double)changing / frames : 0};
}

} // namespace

TEST(SoundData, ASecondRunWritesTheSameBytes)
{
    fs::path again = test_enter_temp_dir();
    ASSERT_EQ(run_datakit(again, "sound_samples sound_music"), 0);
    int compared = 0;
    for (auto &entry : fs::directory_iterator(again / "sound")) {
        fs::path name = entry.path().filename();
        EXPECT_EQ(read_file(entry.path()), read_file(cd() / "sound" / name)) << name;
        compared++;
    }
    EXPECT_EQ(compared, 207 + 2 + 9);
}

TEST(SoundData, LoopsJoinWithoutAClick)
{
    std::vector<std::string> names = sample_files();
    for (int row : {0, 3, 12, 30, 31, 33, 34, 35, 36, 37, 38, 39}) {
        bytes s = read_file(cd() / "sound" / names[(size_t)row]);
        ASSERT_GT(s.size(), 1000u) << row;
        // The step from the last sample to the first is one the sound makes
        // anyway: no larger than 999 in 1000 of its own steps.
        std::vector<int> steps;
        for (size_t i = 1; i < s.size(); i++)
            steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        int usual = steps[steps.size() * 999 / 1000];
        int join = std::abs(s.front() - s.back());
        EXPECT_LE(join, usual) << names[(size_t)row] << ": the end runs into the start";
    }
}

TEST(SoundData, VoiceRowsHoldDistinctSpeech)
{
    std::vector<std::string> names = sample_files();
    std::set<bytes> seen;
    for (int row = 49; row <= 206; row++) {
        bytes s = read_file(cd() / "sound" / names[(size_t)row]);
        EXPECT_GE(s.size(), (size_t)rate_of(row) / 5) << names[(size_t)row];
        voice_measure m = measure(s, rate_of(row));
        EXPECT_GT(m.loud_share, 0.4) << names[(size_t)row];
        EXPECT_GT(m.changing_share, 0.25) << names[(size_t)row];
        EXPECT_TRUE(seen.insert(s).second) << names[(size_t)row] << " repeats another row";
    }
    // The threat tones are steady patterns, not voices.
    for (int row = 25; row <= 29; row++) {
        bytes s = read_file(cd() / "sound" / names[(size_t)row]);
        EXPECT_TRUE(seen.insert(s).second) << "threat tone " << row - 24 << " repeats another";
    }
}

TEST(SoundData, TunesAreStereoDistinctAndTheThemeOutrunsTheRing)
{
    std::set<bytes> tunes;
    for (const char *name : {"theme", "syria", "china", "greek", "death", "fail", "success", "outstand", "medal"}) {
        bytes t = read_file(cd() / "sound" / (std::string(name) + ".raw"));
        EXPECT_GE(t.size(), 2u * 22000 * 3) << name << ": at least three seconds";
        EXPECT_EQ(t.size() % 2, 0u) << name;
        EXPECT_GT(measure(t, 44000).loud_share, 0.5) << name;
        EXPECT_TRUE(tunes.insert(t).second) << name;
    }
    EXPECT_GT(fs::file_size(cd() / "sound/theme.raw"), 1048576u);
}

TEST(SoundData, MissionTextsAreSpokenIntoTheirSpeechFiles)
{
    fs::path folder = test_enter_temp_dir();
    test_write_text(folder / "missdata/ISRALS03.txt",
                    ":TITLE\nRadar raid\n:BRIEFING\nFly low along the valley and destroy the radar.\n:EOF\n");
    test_write_text(folder / "missdata/german/USAT02.txt", ":BRIEFING\nLand on the runway with the gear down.\n");
    test_write_text(folder / "missdata/CYPUSL00.txt", ":Description\nThe island is at war.\n:Success\nYou won::well done.\n");
    test_write_text(folder / "missdata/CYPUSL04.txt", ":Situation\nHold the port.\n:Failure\nThe port fell.\n");
    ASSERT_EQ(run_datakit(folder, "speech_files"), 0);
    for (const char *name : {"speech/israls03.raw", "speech/german/usat02.raw", "speech/cypusl00.raw",
                             "speech/cypusl04.raw", "speech/cypusd04.raw", "speech/cypuse04.raw"}) {
        bytes s = read_file(folder / name);
        EXPECT_GT(s.size(), 22000u / 2) << name;
        EXPECT_GT(measure(s, 22000).loud_share, 0.4) << name;
    }
    EXPECT_FALSE(fs::exists(folder / "speech/french")) << "no French texts, no French speech";
}

// The loudest moment of a flight: the chase view's engine and reheat at
// full volume, the gun (volume 60) and an explosion (volume 63, the crash's)
// at once, all in the middle, mixed as the program mixes them. The sample
// set leaves headroom: not one mixed sample reaches full scale.
TEST(SoundData, EngineReheatGunAndAnExplosionTogetherStayBelowFullScale)
{
    constexpr uint32_t MIX_RATE = 44100, CHUNK = 1024;
    std::vector<std::string> names = sample_files();
    auto buffer_of = [&](int row, int32_t level, bool looping) {
        bytes s = read_file(cd() / "sound" / names[(size_t)row]);
        audio_buffer *b = audio_buffer_create((uint32_t)s.size(), (uint32_t)rate_of(row), 1, 8);
        uint32_t first = 0, second = 0;
        uint8_t *p = audio_buffer_lock(b, 0, (uint32_t)s.size(), &first, nullptr, &second);
        std::copy(s.begin(), s.begin() + first, p);
        audio_buffer_unlock(b, p, first);
        audio_buffer_set_volume(b, sound_level_to_attenuation(level));
        audio_buffer_play(b, looping);
        return b;
    };
    for (int explosion : {7, 8, 9, 10, 11, 21}) {
        audio_buffer *loops[] = {buffer_of(0, 63, true), buffer_of(3, 63, true), buffer_of(12, 60, true)};
        audio_buffer *bang = buffer_of(explosion, 63, false);
        int32_t loudest = 0;
        std::vector<int16_t> out(CHUNK * 2);
        while (audio_buffer_status(bang) & AUDIO_STATUS_PLAYING) {
            audio_mix(out.data(), CHUNK, MIX_RATE);
            for (int16_t v : out)
                loudest = std::max(loudest, std::abs((int32_t)v));
        }
        EXPECT_LT(loudest, 32767) << names[(size_t)explosion];
        EXPECT_GT(loudest, 8000) << names[(size_t)explosion] << ": still loud";
        for (audio_buffer *b : loops)
            audio_buffer_release(b);
        audio_buffer_release(bang);
    }
}

namespace {

// The root mean square of an 8-bit unsigned sample file, on the 16-bit
// scale the mixer plays.
double rms_of(const bytes &s)
{
    double sum = 0;
    for (uint8_t b : s) {
        const double v = ((int32_t)b - 128) * 256.0;
        sum += v * v;
    }
    return s.empty() ? 0.0 : std::sqrt(sum / (double)s.size());
}

} // namespace

// One volume for the menus and the flight (the master volume sets the
// music's too): the own engine loop as the cockpit plays it (volume 30,
// about -11 dB) sits within 10 dB of the menus' theme and the war zones'
// tunes, the music still the louder; at full reheat the afterburner's loop
// (raised with the reheat to full volume) is as loud as the music.
TEST(SoundData, TheCockpitsEngineSitsWithinTenDecibelsOfTheMusic)
{
    std::vector<std::string> names = sample_files();
    const double cockpit = std::pow(10.0, sound_level_to_attenuation(30) / 2000.0);
    const double engine = rms_of(read_file(cd() / "sound" / names[0])) * cockpit;
    const double reheat = rms_of(read_file(cd() / "sound" / names[3]));
    for (const char *name : {"theme", "syria", "china", "greek"}) {
        const double music = rms_of(read_file(cd() / "sound" / (std::string(name) + ".raw")));
        const double gap = 20.0 * std::log10(music / engine);
        EXPECT_GT(gap, 0.0) << name;
        EXPECT_LT(gap, 10.0) << name;
        EXPECT_LT(std::fabs(20.0 * std::log10(music / reheat)), 6.0) << name;
    }
}
