// The on-line manual's pages "manual\pageNNNN.lbm", 600 x 600 in the
// front-end palette, in our own words: the contents (102) with a labelled
// line at each of its 44 line rectangles, the summary of the keys (101),
// the index (4395) and one page for each page number the contents lead to.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tools/datakit/datakit.h"
#include "tools/datakit/menu_art.h"

namespace {

namespace art = menu_art;
using art::canvas;

// Every page is a square PAGE_SIZE canvas. MARGIN is both the left edge of the text and the
// footer's inset from the right, and LINE_STEP is the spacing used by lines() and by the index
// columns.
enum : int { PAGE_SIZE = 600, MARGIN = 30, LINE_STEP = 20 };

// The contents' lines: where each is (x, width, y, height) and the page it
// leads to, with its label (labels chosen).
struct contents_line {
    // A height of exactly 13 marks a group heading. write_contents and write_index both test that
    // value, so changing a heading's height turns it into an entry.
    int x, width, y, height, page;
    const char *label;
};
// The lines sit in two columns, at x 78 and x 328, each 245 wide. Several lines share a page (7,
// 16, 19, 29, 45, 47, 49, 77), and each such page is written once. All page numbers stay below
// 101, so no chapter page writes over the summary, the contents or the index.
const contents_line contents_lines[] = {
    {78, 245, 31, 13, 3, "Getting started"},       {78, 245, 52, 15, 5, "The front end"},
    {78, 245, 74, 13, 7, "Quick start"},           {78, 245, 95, 16, 7, "Top ten"},
    {78, 245, 112, 16, 8, "Preferences"},          {78, 245, 129, 16, 10, "Recognition"},
    {78, 245, 146, 16, 13, "Pilot logs"},          {78, 245, 163, 16, 15, "Single missions"},
    {78, 245, 180, 16, 16, "Training"},            {78, 245, 197, 16, 16, "Weapons practice"},
    {78, 245, 231, 13, 19, "Campaigns"},           {78, 245, 252, 16, 19, "Campaign levels"},
    {78, 245, 269, 16, 21, "The map planner"},     {78, 245, 286, 16, 24, "Waypoints"},
    {78, 245, 303, 16, 28, "Payload"},             {78, 245, 336, 16, 29, "Briefing"},
    {78, 245, 357, 16, 29, "Debriefing"},          {78, 245, 374, 16, 39, "Awards"},
    {78, 245, 410, 13, 45, "Flying the Z44"},      {78, 245, 430, 16, 45, "Take-off"},
    {78, 245, 447, 16, 45, "Landing"},             {78, 245, 464, 16, 46, "The autopilot"},
    {78, 245, 481, 16, 47, "Air to air"},          {78, 245, 498, 32, 47, "Air to ground"},
    {328, 245, 31, 13, 49, "Avionics"},            {328, 245, 52, 16, 49, "The head-up display"},
    {328, 245, 69, 16, 52, "Radar"},               {328, 245, 86, 16, 54, "Threat warning"},
    {328, 245, 103, 16, 59, "The targeting pod"},  {328, 245, 138, 13, 63, "Weapons"},
    {328, 245, 159, 16, 64, "Missiles"},           {328, 245, 176, 16, 70, "Bombs"},
    {328, 245, 193, 16, 73, "The gun"},            {328, 245, 210, 16, 76, "Decoys"},
    {328, 245, 245, 13, 77, "The war zones"},      {328, 245, 263, 16, 77, "Israel"},
    {328, 245, 280, 16, 78, "Korea"},              {328, 245, 298, 16, 84, "Cyprus"},
    {328, 245, 315, 16, 85, "Nevada"},             {328, 245, 351, 13, 87, "Multiplayer"},
    {328, 245, 372, 14, 91, "Two players"},        {328, 245, 393, 14, 94, "Network games"},
    {328, 245, 414, 14, 95, "The message line"},   {328, 245, 435, 14, 99, "Credits"},
};

// Draws what every page shares: the sand fill, a frame inset 4 pixels on each side, the title at
// the top left, and "Page N" set so that it ends MARGIN from the right edge. An empty title draws
// nothing.
canvas page_background(const std::string &title, int number)
{
    canvas c(PAGE_SIZE, PAGE_SIZE, art::ramp(art::SAND, 28));
    c.frame({4, 4, PAGE_SIZE - 5, PAGE_SIZE - 5}, art::steel(10));
    art::text(c, MARGIN, 6, title, art::steel(4));
    const std::string foot = "Page " + std::to_string(number);
    art::text(c, PAGE_SIZE - MARGIN - art::text_width(foot), PAGE_SIZE - 24, foot, art::steel(12));
    return c;
}

void write_page(const std::string &cd_root, int number, const canvas &c)
{
    char name[32];
    // The number is zero-padded to four digits, so 102 gives page0102 and 4395 stays page4395. The
    // name comes to 19 characters, well inside the buffer.
    std::snprintf(name, sizeof name, "manual\\page%04d.lbm", number);
    art::write_picture(cd_root, name, c, art::frontend_palette());
}

// Draws one string per line from y downward, LINE_STEP apart. An empty string still takes its step
// and leaves a blank line.
void lines(canvas &c, int y, const std::vector<std::string> &text)
{
    for (const std::string &line : text) {
        art::text(c, MARGIN, y, line, art::steel(6));
        y += LINE_STEP;
    }
}

// The labels of the contents: the first line of a group is its heading
// (13 high), the others entries.
void write_contents(const std::string &cd_root)
{
    canvas c = page_background("", 102);
    for (const contents_line &l : contents_lines) {
        // Rectangles are inclusive, so the right edge is x + width - 1, e.g. 78 + 245 - 1 = 322.
        const art::rect r = {l.x, l.y, l.x + l.width - 1, l.y + l.height - 1};
        if (l.height == 13)
            c.fill(r, art::ramp(art::SAND, 22));
        // Centres the label in its line's height as if the text were 13 rows tall. A 16-high line
        // moves it down 1, the 32-high Air to ground line moves it down 9, and a 14-high line
        // leaves it where it is.
        art::text(c, l.x + 4, l.y + (l.height - 13) / 2, l.label, l.height == 13 ? art::steel(2) : art::steel(8));
    }
    art::text(c, 78, 560, "Contents: click a line", art::steel(12));
    write_page(cd_root, 102, c);
}

void write_summary(const std::string &cd_root)
{
    canvas c = page_background("Summary of the keys", 101);
    lines(c, 50, {"Arrows or joystick: pitch and roll", "Z and X: rudder", "+ and -: throttle",
                  "Space: fire the selected weapon", "Enter: next weapon", "Tab: radar range",
                  "F1 to F10: views", "Alt+A: autoland", "Alt+X: end the flight", "P: pause",
                  "Ctrl+\\: joystick or keyboard"});
    write_page(cd_root, 101, c);
}

void write_index(const std::string &cd_root)
{
    canvas c = page_background("Index", 4395);
    std::vector<std::string> text;
    for (const contents_line &l : contents_lines)
        if (l.height != 13)
            text.push_back(std::string(l.label) + "  ...  " + std::to_string(l.page));
    // Two columns.
    const size_t half = (text.size() + 1) / 2;
    // Dropping the 8 headings leaves 36 entries, so half = (36 + 1) / 2 = 18. Entries 0 to 17 run
    // down the left column and 18 to 35 down the right column at x 310, both starting at y 50.
    for (size_t i = 0; i < text.size(); i++)
        art::text(c, i < half ? MARGIN : 310, 50 + LINE_STEP * (int)(i % half), text[i], art::steel(6));
    write_page(cd_root, 4395, c);
}

void write_chapter_pages(const std::string &cd_root)
{
    std::set<int> done;
    for (const contents_line &l : contents_lines) {
        // The set gives one page per number. The first line naming a page supplies its title, e.g.
        // page 7 is titled Quick start and lists both Quick start and Top ten.
        if (!done.insert(l.page).second)
            continue;
        canvas c = page_background(l.label, l.page);
        std::vector<std::string> text = {"This page of the sample manual tells of:"};
        for (const contents_line &m : contents_lines)
            if (m.page == l.page)
                text.push_back(std::string("  ") + m.label);
        text.push_back("");
        text.push_back("Use the arrows on the right to turn the pages,");
        text.push_back("the double arrows to move a chapter.");
        lines(c, 60, text);
        write_page(cd_root, l.page, c);
    }
}

} // namespace

// The four writers make separate files and share no state, so the order of these calls does not
// change the output.
DATAKIT_WRITER(manual_pages)
{
    write_contents(cd_root);
    write_summary(cd_root);
    write_index(cd_root);
    write_chapter_pages(cd_root);
}
