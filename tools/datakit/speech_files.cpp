// The spoken campaign texts, briefings and training lessons under "speech\\"
// and its language folders, spoken by espeak-ng from the texts the mission
// writers put under "missdata\\" (so this writer runs after them). Raw 8-bit
// unsigned mono at 22000 Hz, the rate the briefing plays speech at.
//
// From each mission text "missdata\\[lang\\]<base>.txt" its BRIEFING lines:
//   USATnn -> usatnn.raw, <ZONE>Snn -> <zone>snn.raw, <ZONE>Cnn -> <zone>cnn.raw;
// from each campaign level text <ZONE>Lnn.txt its sections:
//   :Description of L00 -> <zone>l00.raw, :Situation of Lnn -> <zone>lnn.raw,
//   :Failure of Lnn -> <zone>dnn.raw, :Success of L00 -> <zone>enn.raw for
//   every level nn that has a text.
// Zone words: ISRAL/isral, KOREA/korea, CYPUS/cypus.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/datakit/datakit.h"
#include "tools/datakit/espeak.h"

namespace {

const uint32_t SPEECH_RATE = 22000;
const int32_t SPEECH_WORDS_PER_MINUTE = 160;
// Chosen: a spoken text is its first sentences up to this many characters
// (never less than one sentence, never more than TEXT_HARD_LIMIT), which
// keeps the data set small.
const size_t TEXT_SOFT_LIMIT = 160;
const size_t TEXT_HARD_LIMIT = 240;
const int32_t MISSION_NUMBERS = 30;
const int32_t LEVEL_TEXTS = 12;

struct language {
    const char *missions; // folder under "missdata\\"
    const char *speech;   // folder of the speech files
    const char *voice;
};
const language languages[] = {
    {"", "speech\\", "en-gb+m7"},
    {"french\\", "speech\\french\\", "fr+m7"},
    {"german\\", "speech\\german\\", "de+m7"},
    {"italian\\", "speech\\italian\\", "it+m7"},
};

struct zone {
    const char *upper, *lower;
};
const zone zones[] = {{"ISRAL", "isral"}, {"KOREA", "korea"}, {"CYPUS", "cypus"}};

// The file under the CD root, found without regard to case; "" when absent.
std::string read_text(const std::string &cd_root, const std::string &name)
{
    std::filesystem::path path(cd_root);
    std::string rest = name;
    std::error_code ec;
    while (!rest.empty()) {
        size_t slash = rest.find('\\');
        std::string part = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        std::filesystem::path found;
        for (auto it = std::filesystem::directory_iterator(path, ec); !ec && it != std::filesystem::directory_iterator();
             it.increment(ec)) {
            std::string entry = it->path().filename().string();
            if (entry.size() == part.size() &&
                std::equal(entry.begin(), entry.end(), part.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                found = it->path();
        }
        if (found.empty())
            return "";
        path = found;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        size_t cr = line.find('\r');
        if (cr != std::string::npos)
            line.resize(cr);
        lines.push_back(line);
    }
    return lines;
}

bool is_tag(const std::string &line) { return line.size() >= 1 && line[0] == ':' && (line.size() < 2 || line[1] != ':'); }

std::string tag_name(const std::string &line)
{
    std::string name = line.substr(1);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    for (char &c : name)
        c = (char)std::toupper((unsigned char)c);
    return name;
}

// The data lines of a mission text's tag, joined by blanks.
std::string mission_section(const std::string &text, const char *tag)
{
    std::string out;
    bool inside = false;
    for (const std::string &line : lines_of(text)) {
        if (is_tag(line)) {
            std::string name = tag_name(line);
            if (name == "EOF")
                break;
            if (name != "PARA")
                inside = name == tag;
            continue;
        }
        if (inside && !line.empty())
            out += (out.empty() ? "" : " ") + line;
    }
    return out;
}

// A campaign level text's section: from the line after the section word to
// the next single colon; a doubled colon reads as a colon.
std::string level_section(const std::string &text, const char *word)
{
    size_t at = text.find(word);
    if (at == std::string::npos)
        return "";
    at = text.find('\n', at);
    if (at == std::string::npos)
        return "";
    std::string out;
    for (size_t i = at + 1; i < text.size(); i++) {
        if (text[i] == ':') {
            if (i + 1 < text.size() && text[i + 1] == ':') {
                out += ": ";
                i++;
                continue;
            }
            break;
        }
        out += text[i] == '\r' || text[i] == '\n' || text[i] == '\t' ? ' ' : text[i];
    }
    return out;
}

// Blanks collapsed and the text cut after whole sentences.
std::string speakable(const std::string &text)
{
    std::string flat;
    for (char c : text) {
        if (std::isspace((unsigned char)c)) {
            if (!flat.empty() && flat.back() != ' ')
                flat += ' ';
        } else {
            flat += c;
        }
    }
    while (!flat.empty() && flat.back() == ' ')
        flat.pop_back();
    size_t cut = std::string::npos;
    for (size_t i = 0; i < flat.size() && i < TEXT_HARD_LIMIT; i++) {
        if (flat[i] == '.' || flat[i] == '!' || flat[i] == '?') {
            cut = i + 1;
            if (cut >= TEXT_SOFT_LIMIT)
                break;
        }
    }
    if (cut == std::string::npos)
        cut = std::min(flat.size(), TEXT_HARD_LIMIT);
    return flat.substr(0, cut);
}

std::string numbered(const char *format, const char *word, int32_t n)
{
    char name[64];
    std::snprintf(name, sizeof name, format, word, n);
    return name;
}

struct speech_file {
    std::string name;
    std::string text;
};

void add(std::vector<speech_file> &files, const std::string &name, const std::string &text)
{
    std::string words = speakable(text);
    if (!words.empty())
        files.push_back({name, words});
}

std::vector<speech_file> texts_of_language(const std::string &cd_root, const language &lang)
{
    std::vector<speech_file> files;
    std::string missions = std::string("missdata\\") + lang.missions;
    for (int32_t n = 1; n <= MISSION_NUMBERS; n++) {
        std::string training = read_text(cd_root, missions + numbered("%sT%02d.txt", "USA", n));
        add(files, std::string(lang.speech) + numbered("%st%02d.raw", "usa", n), mission_section(training, "BRIEFING"));
    }
    for (const zone &z : zones) {
        for (int32_t n = 1; n <= MISSION_NUMBERS; n++) {
            std::string single = read_text(cd_root, missions + numbered("%sS%02d.txt", z.upper, n));
            add(files, std::string(lang.speech) + numbered("%ss%02d.raw", z.lower, n), mission_section(single, "BRIEFING"));
            std::string campaign = read_text(cd_root, missions + numbered("%sC%02d.txt", z.upper, n));
            add(files, std::string(lang.speech) + numbered("%sc%02d.raw", z.lower, n), mission_section(campaign, "BRIEFING"));
        }
        std::string first = read_text(cd_root, missions + numbered("%sL%02d.txt", z.upper, 0));
        add(files, std::string(lang.speech) + numbered("%sl%02d.raw", z.lower, 0), level_section(first, ":Description"));
        for (int32_t n = 1; n < LEVEL_TEXTS; n++) {
            std::string level = read_text(cd_root, missions + numbered("%sL%02d.txt", z.upper, n));
            if (level.empty())
                continue;
            add(files, std::string(lang.speech) + numbered("%sl%02d.raw", z.lower, n), level_section(level, ":Situation"));
            add(files, std::string(lang.speech) + numbered("%sd%02d.raw", z.lower, n), level_section(level, ":Failure"));
            add(files, std::string(lang.speech) + numbered("%se%02d.raw", z.lower, n), level_section(first, ":Success"));
        }
    }
    return files;
}

} // namespace

DATAKIT_LATE_WRITER(speech_files)
{
    std::vector<speech_file> files;
    std::vector<espeak_job> jobs;
    for (const language &lang : languages) {
        for (speech_file &f : texts_of_language(cd_root, lang)) {
            jobs.push_back({f.text, lang.voice, SPEECH_WORDS_PER_MINUTE, SPEECH_RATE, espeak_style::plain});
            files.push_back(std::move(f));
        }
    }
    std::vector<datakit_bytes> spoken = espeak_speak_all(jobs);
    for (size_t i = 0; i < files.size(); i++)
        datakit_write_file(cd_root, files[i].name, spoken[i]);
}
