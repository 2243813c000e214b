// The mission files' lines: the splitter, the tags, the text and header
// files' handlers and the joining of texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/system/memory.h"
#include "missions_fixture.h"
#include "source/menus/missions/misslist.h"

using testing::ExitedWithCode;

namespace {

// Each handler call is recorded with mission_line_number as it stood during that call; the
// defaulted == lets whole vectors of lines compare.
struct seen_line {
    std::string text;
    int32_t number;
    bool operator==(const seen_line &) const = default;
};
// Global because the handler is given only the line and a mission pointer; split clears it before
// every run.
std::vector<seen_line> seen;

void collect(char *line, mission *)
{
    seen.push_back({line, mission_line_number});
}

// The lines of a buffer held in a block of exactly its size, so that a read
// past its end is caught; the buffer must come back unchanged.
std::vector<seen_line> split(const std::string &bytes)
{
    seen.clear();
    std::vector<char> block(bytes.begin(), bytes.end());
    // Empty input still gets one byte, but the size passed is 0, so the splitter should read none
    // of it.
    char *exact = new char[block.size() + (block.empty() ? 1 : 0)];
    if (!block.empty())
        std::memcpy(exact, block.data(), block.size());
    mission_read_lines(exact, (int32_t)block.size(), collect, nullptr);
    // All bytes are compared, so a terminator the splitter writes into the buffer fails the test.
    EXPECT_EQ(std::string(exact, block.size()), bytes) << "the buffer was written";
    delete[] exact;
    return seen;
}

struct split_case {
    const char *name;
    std::string bytes;
    std::vector<seen_line> lines;
    friend void PrintTo(const split_case &c, std::ostream *os) { *os << c.name; }
};

class SplitLines : public testing::TestWithParam<split_case> {};

TEST_P(SplitLines, HandlerSeesTheseLines)
{
    EXPECT_EQ(split(GetParam().bytes), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Splitter, SplitLines,
    testing::Values(
        split_case{"LineFeeds", "one\ntwo\n", {{"one", 1}, {"two", 2}}},
        split_case{"EmptyLinesNeverReachTheHandler", "\n\none\n\n\ntwo\n", {{"one", 3}, {"two", 6}}},
        split_case{"CarriageReturnEndsTheLine", "one\r\ntwo\r\n", {{"one", 1}, {"two", 2}}},
        split_case{"CarriageReturnCutsTheRestOfTheLine", "keep\rlost\nnext\n", {{"keep", 1}, {"next", 2}}},
        split_case{"BlankDosLinesAreEmpty", "\r\n\r\none\r\n", {{"one", 3}}},
        split_case{"TabsReadAsBlanks", "a\tb\t\n", {{"a b ", 1}}},
        split_case{"LastLineWithoutLineFeedIsRead", "first\nlast", {{"first", 1}, {"last", 2}}},
        split_case{"OnlyOneLineWithoutLineFeed", "alone", {{"alone", 1}}},
        split_case{"ZeroByteEndsALine", std::string("one\0two\n", 8), {{"one", 1}, {"two", 1}}},
        split_case{"Nothing", "", {}}, split_case{"LeadingBlanksStay", "  x\n", {{"  x", 1}}}),
    case_name());

struct tag_case {
    const char *name;
    std::string line;
    int32_t id;
    friend void PrintTo(const tag_case &c, std::ostream *os) { *os << c.name; }
};

class TagLookup : public testing::TestWithParam<tag_case> {};

TEST_P(TagLookup, GivesTheTagAndMakesItCurrent)
{
    // Copied with a trailing zero because the lookup takes a writable char *; the tag starts at 99
    // so an MTAG_UNKNOWN result must also overwrite it.
    std::vector<char> line(GetParam().line.begin(), GetParam().line.end());
    line.push_back(0);
    mission_tag_current = 99;
    EXPECT_EQ(mission_tag_lookup(line.data()), GetParam().id);
    EXPECT_EQ(mission_tag_current, GetParam().id);
}

// Names match with any case and trailing blanks, but a blank after the colon or an extra letter
// makes the tag unknown.
INSTANTIATE_TEST_SUITE_P(Tags, TagLookup,
                         testing::Values(tag_case{"LowerCaseWithTrailingBlanks", ":title  ", MTAG_TITLE},
                                         tag_case{"BlankAfterTheColonIsUnknown", ": TITLE", MTAG_UNKNOWN},
                                         tag_case{"UnknownName", ":TITLES", MTAG_UNKNOWN},
                                         tag_case{"MixedCaseWords", ":Gameplay Sides", MTAG_GAMEPLAY_SIDES},
                                         tag_case{"LastOfTheTable", ":humans deployed count", MTAG_HUMANS_DEPLOYED_COUNT},
                                         tag_case{"TheOneAfterTheGap", ":OBJECTS FOR Z", 68},
                                         tag_case{"EndOfFile", ":EOF", MTAG_EOF}),
                         case_name());

struct text_case {
    const char *name;
    std::string file;
    std::string title, description, briefing;
    friend void PrintTo(const text_case &c, std::ostream *os) { *os << c.name; }
};

class TextFile : public testing::TestWithParam<text_case> {};

TEST_P(TextFile, FillsTheTexts)
{
    const text_case &c = GetParam();
    mission m{};
    // mission_tag_current is global and guides the handler, so each case starts with no tag in
    // force.
    mission_tag_current = MTAG_UNKNOWN;
    mission_read_lines(c.file.data(), (int32_t)c.file.size(), mission_text_line, &m);
    // A missing text reads "(none)", so an unset field differs from an empty one.
    auto text = [](const char *t) { return t == nullptr ? std::string("(none)") : std::string(t); };
    EXPECT_EQ(text(m.title), c.title);
    EXPECT_EQ(text(m.description), c.description);
    EXPECT_EQ(text(m.briefing), c.briefing);
}

// A line already ending in a blank gets no second blank ("one " then "two" gives "one two"), and
// in the title :PARA joins with a blank, giving "A B".
INSTANTIATE_TEST_SUITE_P(
    Texts, TextFile,
    testing::Values(
        text_case{"LinesJoinByOneBlank", ":DESCRIPTION\none\ntwo\n", "(none)", "one two", "(none)"},
        text_case{"NoSecondBlankAfterABlank", ":DESCRIPTION\none \ntwo\n", "(none)", "one two", "(none)"},
        text_case{"ParaBreaksTheDescription", ":DESCRIPTION\none\n:PARA\ntwo\n", "(none)", "one\ntwo", "(none)"},
        text_case{"ParaInTheBriefingDoesNothing", ":BRIEFING\none\n:PARA\ntwo\n", "(none)", "(none)", "one\ntwo"},
        text_case{"ParaInTheTitleKeepsTheTitle", ":TITLE\nA\n:PARA\nB\n", "A B", "(none)", "(none)"},
        text_case{"LinesAfterEofAreIgnored", ":TITLE\nA\n:EOF\n:TITLE\nB\n", "A", "(none)", "(none)"},
        text_case{"DoubleColonIsData", ":TITLE\n::x\n", "::x", "(none)", "(none)"},
        text_case{"UnknownTagWithoutDataIsNoError", ":NOTES\n:TITLE\nA\n", "A", "(none)", "(none)"}),
    case_name());

TEST(TextAppend, JoinsAndFreesTheOldText)
{
    // The last argument picks the joint: 0 joins with a blank, 1 with a line feed; "" added with 1
    // leaves a trailing line feed, after which "three" gets no blank.
    char *t = text_append(nullptr, "one", 0);
    EXPECT_STREQ(t, "one");
    t = text_append(t, "two", 1);
    EXPECT_STREQ(t, "one\ntwo");
    t = text_append(t, "", 1);
    t = text_append(t, "three", 0);
    EXPECT_STREQ(t, "one\ntwo\nthree") << "no blank after a line feed";
    memory_free(t, "test", __LINE__);
}

TEST(HeaderFile, ReadsTheNumbers)
{
    // "  4 tail" reads 4 despite its leading blanks and trailing word, "none" reads 0, the
    // lower-case "war zone" tag still matches, and the GAME FLOW after :EOF leaves 4 in place.
    const std::string file = ":GAME FLOW\n  4 tail\n:war zone\n3\n:CAMPAIGN LEVEL\nnone\n:EOF\n:GAME FLOW\n9\n";
    mission m{};
    mission_tag_current = MTAG_UNKNOWN;
    mission_read_lines(file.data(), (int32_t)file.size(), mission_header_line, &m);
    EXPECT_EQ(m.game_flow, 4);
    EXPECT_EQ(m.war_zone, 3);
    EXPECT_EQ(m.campaign_level, 0) << "no digits read as 0";
}

// A data line under a tag the file does not act on.
TEST(MissionFiles, DataUnderAForeignTagIsFatal)
{
    struct {
        std::string file;
        mission_line_handler handler;
        const char *message;
    } cases[] = {
        {"before any tag\n", mission_text_line, "Tag Not Defined 0"},
        {":GAME FLOW\n3\n", mission_text_line, "Tag Not Defined 17"},
        {":TITLE\nA\n", mission_header_line, "Tag Not Defined 2"},
        {":BOGUS\n1\n", mission_header_line, "Tag Not Defined 0"},
    };
    for (const auto &c : cases) {
        // Each case runs in a child that must exit with code 10 and print "FATAL *** " followed by
        // the message; debug_init comes first in the child, and the star and bracket are escaped
        // in the pattern.
        EXPECT_EXIT(
            {
                debug_init();
                mission m{};
                mission_tag_current = MTAG_UNKNOWN;
                mission_read_lines(c.file.data(), (int32_t)c.file.size(), c.handler, &m);
            },
            ExitedWithCode(10), std::string("FATAL \\*\\*\\* ") + c.message + " \\(")
            << c.file;
    }
}

} // namespace
