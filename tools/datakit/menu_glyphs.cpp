// The stroke drawings of the 11x15 letters. Each drawing is polylines in
// letter units (x to the right from the letter's left edge, y down from the
// top of the cell: capitals 1-11, small letters 4.5-11, descenders to 14),
// separated by ';'. A stroke is about two pixels wide.
#include "tools/datakit/menu_glyphs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace menu_glyphs {

namespace {

// A point of a stroke drawing in letter units, before the squeeze.
struct point {
    double x, y;
};
using polyline = std::vector<point>;

// Indexed by character code minus 32, from space to DEL. An empty drawing parses to one empty
// polyline and leaves its cell blank.
const char *const ascii[96] = {
    /* ' ' */ "",
    /* '!' */ "1,1 1,8;1,10.5 1,11",
    /* '"' */ "1,1 1,3.5;4,1 4,3.5",
    /* '#' */ "2.5,1 1.5,11;5.5,1 4.5,11;0,4 7,4;0,8 7,8",
    /* '$' */ "6.5,2.5 5,1.5 1.5,1.5 0,3 0,4.5 1.5,6 5,6 6.5,7.5 6.5,9 5,10.5 1.5,10.5 0,9;3.3,0 3.3,12",
    /* '%' */ "0,11 7,1;0,1 2,1 2,3 0,3 0,1;5,9 7,9 7,11 5,11 5,9",
    /* '&' */ "7,11 1,4 1,2 2,1 3.5,1 4.5,2 4.5,3 0,8 0,10 1,11 3.5,11 6.5,7",
    /* ''' */ "1,1 1,3.5",
    /* '(' */ "3,0 1,2.5 1,9.5 3,12",
    /* ')' */ "0,0 2,2.5 2,9.5 0,12",
    /* '*' */ "3,3 3,9;0,4.5 6,7.5;6,4.5 0,7.5",
    /* '+' */ "3,4 3,10;0,7 6,7",
    /* ',' */ "1.5,10 1.5,11.5 0.5,13",
    /* '-' */ "0,7 5,7",
    /* '.' */ "1,10.5 1,11",
    /* '/' */ "0,12 6,0",
    /* '0' */ "2,1 4.5,1 6,2.5 6,9.5 4.5,11 2,11 0.5,9.5 0.5,2.5 2,1;5.5,3 1,9",
    /* '1' */ "1,3 3.5,1 3.5,11;1,11 6,11",
    /* '2' */ "0.5,3 2,1 4.5,1 6,2.5 6,4.5 0.5,11 6,11",
    /* '3' */ "0.5,2 2,1 4.5,1 6,2.5 6,4.5 4.5,6 2.5,6;4.5,6 6,7.5 6,9.5 4.5,11 2,11 0.5,10",
    /* '4' */ "4.5,11 4.5,1 0,8 6.5,8",
    /* '5' */ "6,1 0.5,1 0.5,5.5 4.5,5.5 6,7 6,9.5 4.5,11 2,11 0.5,10",
    /* '6' */ "5.5,1.5 4.5,1 2,1 0.5,3 0.5,9.5 2,11 4.5,11 6,9.5 6,7.5 4.5,6 0.5,6",
    /* '7' */ "0.5,1 6,1 2.5,11",
    /* '8' */ "2,1 4.5,1 6,2.5 6,4.5 4.5,6 2,6 0.5,7.5 0.5,9.5 2,11 4.5,11 6,9.5 6,7.5 4.5,6;2,6 0.5,4.5 0.5,2.5 2,1",
    /* '9' */ "6,6 2,6 0.5,4.5 0.5,2.5 2,1 4.5,1 6,2.5 6,9 4.5,11 2,11 0.5,10",
    /* ':' */ "1,5 1,5.5;1,10.5 1,11",
    /* ';' */ "1.5,5 1.5,5.5;1.5,10 1.5,11.5 0.5,13",
    /* '<' */ "6,2 0,6.5 6,11",
    /* '=' */ "0,5 6,5;0,9 6,9",
    /* '>' */ "0,2 6,6.5 0,11",
    /* '?' */ "0,2.5 1.5,1 4.5,1 6,2.5 6,4 3,6.5 3,8;3,10.5 3,11",
    /* '@' */ "6,8 6,4 3,4 2,5 2,8 3,9 6,9 8,7.5 8,3 6,1 2,1 0,3 0,9 2,11 7,11",
    /* 'A' */ "0,11 3.5,1 7,11;1.5,7 5.5,7",
    /* 'B' */ "0,11 0,1 5,1 6.5,2.5 6.5,4.5 5,6 0,6;5,6 7,7.5 7,9.5 5.5,11 0,11",
    /* 'C' */ "7,2.5 5.5,1 2,1 0,3 0,9 2,11 5.5,11 7,9.5",
    /* 'D' */ "0,1 0,11 4.5,11 7,8.5 7,3.5 4.5,1 0,1",
    /* 'E' */ "7,1 0,1 0,11 7,11;0,6 5,6",
    /* 'F' */ "7,1 0,1 0,11;0,6 5,6",
    /* 'G' */ "7,2.5 5.5,1 2,1 0,3 0,9 2,11 5.5,11 7,9.5 7,6.5 4,6.5",
    /* 'H' */ "0,1 0,11;7,1 7,11;0,6 7,6",
    /* 'I' */ "0.5,1 5.5,1;3,1 3,11;0.5,11 5.5,11",
    /* 'J' */ "7,1 7,9 5,11 2,11 0,9",
    /* 'K' */ "0,1 0,11;7,1 0,7.5;2,5.5 7,11",
    /* 'L' */ "0,1 0,11 7,11",
    /* 'M' */ "0,11 0,1 4,7 8,1 8,11",
    /* 'N' */ "0,11 0,1 7,11 7,1",
    /* 'O' */ "2,1 5,1 7,3 7,9 5,11 2,11 0,9 0,3 2,1",
    /* 'P' */ "0,11 0,1 5,1 7,3 7,4.5 5,6.5 0,6.5",
    /* 'Q' */ "2,1 5,1 7,3 7,9 5,11 2,11 0,9 0,3 2,1;4,8 7.5,11.5",
    /* 'R' */ "0,11 0,1 5,1 7,3 7,4.5 5,6.5 0,6.5;3.5,6.5 7,11",
    /* 'S' */ "7,2.5 5.5,1 1.5,1 0,2.5 0,4.5 1.5,6 5.5,6 7,7.5 7,9.5 5.5,11 1.5,11 0,9.5",
    /* 'T' */ "0,1 8,1;4,1 4,11",
    /* 'U' */ "0,1 0,9 2,11 5,11 7,9 7,1",
    /* 'V' */ "0,1 3.5,11 7,1",
    /* 'W' */ "0,1 2,11 4,4 6,11 8,1",
    /* 'X' */ "0,1 7,11;7,1 0,11",
    /* 'Y' */ "0,1 3.5,6 7,1;3.5,6 3.5,11",
    /* 'Z' */ "0,1 7,1 0,11 7,11",
    /* '[' */ "3,0 0.5,0 0.5,12 3,12",
    /* '\' */ "0,0 6,12",
    /* ']' */ "0,0 2.5,0 2.5,12 0,12",
    /* '^' */ "0,4 3,1 6,4",
    /* '_' */ "0,13 7,13",
    /* '`' */ "0,1 2,3",
    /* 'a' */ "1,4.5 5,4.5 6,5.5 6,11;6,7.5 1.5,7.5 0,9 0,10 1,11 4.5,11 6,9.5",
    /* 'b' */ "0,1 0,11 4.5,11 6,9.5 6,6 4.5,4.5 0,4.5",
    /* 'c' */ "6,5.5 5,4.5 1.5,4.5 0,6 0,9.5 1.5,11 5,11 6,10",
    /* 'd' */ "6,1 6,11 1.5,11 0,9.5 0,6 1.5,4.5 6,4.5",
    /* 'e' */ "0,7.5 6,7.5 6,6 4.5,4.5 1.5,4.5 0,6 0,9.5 1.5,11 5,11 6,10",
    /* 'f' */ "5.5,1.5 4.5,1 3,1 2,2 2,11;0,5 5,5",
    /* 'g' */ "6,4.5 6,12.5 4.5,14 1,14;6,9.5 4.5,11 1.5,11 0,9.5 0,6 1.5,4.5 6,4.5",
    /* 'h' */ "0,1 0,11;0,4.5 4.5,4.5 6,6 6,11",
    /* 'i' */ "1.5,4.5 1.5,11;1.5,1.5 1.5,2.5",
    /* 'j' */ "4,4.5 4,12.5 2.5,14 0.5,14;4,1.5 4,2.5",
    /* 'k' */ "0,1 0,11;6,4.5 0,8.5;2,7 6,11",
    /* 'l' */ "1.5,1 1.5,9.5 3,11",
    /* 'm' */ "0,11 0,4.5;0,5.5 1,4.5 3,4.5 4,5.5 4,11;4,5.5 5,4.5 7,4.5 8,5.5 8,11",
    /* 'n' */ "0,4.5 0,11;0,5.5 1,4.5 4.5,4.5 6,6 6,11",
    /* 'o' */ "1.5,4.5 4.5,4.5 6,6 6,9.5 4.5,11 1.5,11 0,9.5 0,6 1.5,4.5",
    /* 'p' */ "0,4.5 0,14;0,4.5 4.5,4.5 6,6 6,9.5 4.5,11 0,11",
    /* 'q' */ "6,4.5 6,14;6,4.5 1.5,4.5 0,6 0,9.5 1.5,11 6,11",
    /* 'r' */ "0,4.5 0,11;0,6.5 2,4.5 5,4.5 6,5.5",
    /* 's' */ "6,5.5 5,4.5 1,4.5 0,5.5 0,6.5 1,7.5 5,7.5 6,8.5 6,10 5,11 1,11 0,10",
    /* 't' */ "2,1.5 2,9.5 3.5,11 5,11;0,4.5 5,4.5",
    /* 'u' */ "0,4.5 0,9.5 1.5,11 4.5,11 6,9.5;6,4.5 6,11",
    /* 'v' */ "0,4.5 3,11 6,4.5",
    /* 'w' */ "0,4.5 2,11 4,6 6,11 8,4.5",
    /* 'x' */ "0,4.5 6,11;6,4.5 0,11",
    /* 'y' */ "0,4.5 3,11;6,4.5 2,14 0.5,14",
    /* 'z' */ "0,4.5 6,4.5 0,11 6,11",
    /* '{' */ "4,0 2.5,0 1.5,1 1.5,5 0,6 1.5,7 1.5,11 2.5,12 4,12",
    /* '|' */ "1,0 1,13",
    /* '}' */ "0,0 1.5,0 2.5,1 2.5,5 4,6 2.5,7 2.5,11 1.5,12 0,12",
    /* '~' */ "0,7 1,6 2.5,6 4,7 5.5,7 6.5,6",
    /* DEL */ "",
};

// Signs of 0xA0-0xBF that get a drawing; the others stay empty.
struct sign {
    // The cell the drawing goes into; it can be any of the 256 codes.
    uint8_t code;
    const char *strokes;
};
// Drawn after the ASCII table, so a code listed here would replace that letter; 0x01 to 0x03 lie
// below 32 and get a drawing only from here.
const sign signs[] = {
    // The mission list's result marks: outstanding (a star), success (a
    // tick), failure (a cross).
    {0x01, "4.5,1 5.4,4.5 8,4.5 5.9,7 6.8,10.5 4.5,8.5 2.2,10.5 3.1,7 1,4.5 3.6,4.5 4.5,1"},
    {0x02, "1,7 3.5,10.5 7.5,2"},
    {0x03, "1.5,3 7,10;7,3 1.5,10"},
    {0xA1, "1,4 1,4.5;1,7 1,14"},                                         // inverted !
    {0xA2, "6,5.5 5,4.5 1.5,4.5 0,6 0,9.5 1.5,11 5,11 6,10;3,3 3,12.5"},  // cent
    {0xA3, "6,2 5,1 3,1 2,2 2,11 6.5,11;0,6 4.5,6"},                      // pound
    {0xA7, "5,1.5 1.5,1.5 1,3 5,6.5 5,8 1,10.5;1,4.5 1,6 5,9.5"},         // section
    {0xA9, "2,1 6,1 8,3 8,9 6,11 2,11 0,9 0,3 2,1;5.5,4 3,4 2.5,5 2.5,7 3,8 5.5,8"}, // copyright
    {0xAB, "3,5 0,7.5 3,10;6.5,5 3.5,7.5 6.5,10"},                        // left guillemet
    {0xB0, "1,1 3,1 3,3 1,3 1,1"},                                        // degree
    {0xB1, "3,3 3,8;0,5.5 6,5.5;0,10.5 6,10.5"},                          // plus-minus
    {0xB2, "0,2 1,1 3,1 4,2 4,3 0,6 4,6"},                                // superscript 2
    {0xB3, "0,1 4,1 2,3 4,4.5 3.5,5.5 2.5,6 0.5,6"},                      // superscript 3
    {0xB4, "0,3 2,1"},                                                    // acute accent
    {0xB5, "0,4.5 0,14;0,9.5 1.5,11 4.5,11 6,9.5;6,4.5 6,11"},            // micro
    {0xB7, "1,6.5 1,7"},                                                  // middle dot
    {0xBB, "0,5 3,7.5 0,10;3.5,5 6.5,7.5 3.5,10"},                        // right guillemet
    {0xBF, "3,4 3,4.5;3,7 3,8.5 0,11 0,12.5 1.5,14 4.5,14 6,12.5"},       // inverted ?
    {0xD7, "0,4 6,10;6,4 0,10"},                                          // times
    {0xF7, "0,7 6,7;3,4 3,4.5;3,9.5 3,10"},                               // divide
};

// Letters of 0xC0-0xFF: a base letter and an accent (the others below).
enum accent_kind { NONE, GRAVE, ACUTE, CIRCUMFLEX, TILDE, DIAERESIS, RING, CEDILLA, STROKE };
// A letter built from an ASCII base letter's drawing plus a generated accent.
struct accented {
    uint8_t code;
    char base;
    accent_kind accent;
};
// Codes in the range without an entry here either have a drawing in signs or whole_letters, or
// stay blank.
const accented letters[] = {
    {0xC0, 'A', GRAVE}, {0xC1, 'A', ACUTE}, {0xC2, 'A', CIRCUMFLEX}, {0xC3, 'A', TILDE}, {0xC4, 'A', DIAERESIS},
    {0xC5, 'A', RING},  {0xC7, 'C', CEDILLA}, {0xC8, 'E', GRAVE}, {0xC9, 'E', ACUTE}, {0xCA, 'E', CIRCUMFLEX},
    {0xCB, 'E', DIAERESIS}, {0xCC, 'I', GRAVE}, {0xCD, 'I', ACUTE}, {0xCE, 'I', CIRCUMFLEX},
    {0xCF, 'I', DIAERESIS}, {0xD1, 'N', TILDE}, {0xD2, 'O', GRAVE}, {0xD3, 'O', ACUTE}, {0xD4, 'O', CIRCUMFLEX},
    {0xD5, 'O', TILDE}, {0xD6, 'O', DIAERESIS}, {0xD8, 'O', STROKE}, {0xD9, 'U', GRAVE}, {0xDA, 'U', ACUTE},
    {0xDB, 'U', CIRCUMFLEX}, {0xDC, 'U', DIAERESIS}, {0xDD, 'Y', ACUTE},
    {0xE0, 'a', GRAVE}, {0xE1, 'a', ACUTE}, {0xE2, 'a', CIRCUMFLEX}, {0xE3, 'a', TILDE}, {0xE4, 'a', DIAERESIS},
    {0xE5, 'a', RING},  {0xE7, 'c', CEDILLA}, {0xE8, 'e', GRAVE}, {0xE9, 'e', ACUTE}, {0xEA, 'e', CIRCUMFLEX},
    {0xEB, 'e', DIAERESIS}, {0xEC, 'i', GRAVE}, {0xED, 'i', ACUTE}, {0xEE, 'i', CIRCUMFLEX},
    {0xEF, 'i', DIAERESIS}, {0xF1, 'n', TILDE}, {0xF2, 'o', GRAVE}, {0xF3, 'o', ACUTE}, {0xF4, 'o', CIRCUMFLEX},
    {0xF5, 'o', TILDE}, {0xF6, 'o', DIAERESIS}, {0xF8, 'o', STROKE}, {0xF9, 'u', GRAVE}, {0xFA, 'u', ACUTE},
    {0xFB, 'u', CIRCUMFLEX}, {0xFC, 'u', DIAERESIS}, {0xFD, 'y', ACUTE}, {0xFF, 'y', DIAERESIS},
};
// Letters drawn whole.
const sign whole_letters[] = {
    {0xC6, "0,11 3,1 8,1;1.5,7 4,7;4,1 4,11 8,11;4,6 7,6"},                       // AE
    {0xD0, "1,1 1,11 4.5,11 7,8.5 7,3.5 4.5,1 1,1;0,6 3,6"},                      // Eth
    {0xDE, "0,1 0,11;0,3.5 5,3.5 7,5 7,6.5 5,8.5 0,8.5"},                         // Thorn
    {0xDF, "0,11 0,3 2,1 4,1 5.5,2.5 5.5,4 3.5,6 5.5,7.5 6,9 5,11 3,11"},         // sharp s
    {0xE6, "0.5,4.5 3,4.5 3.5,5.5 3.5,11;3.5,7.5 1,7.5 0,8.5 0,10 1,11 3.5,11;3.5,7.5 8,7.5 8,5.5 7,4.5 4.5,4.5;3.5,9.5 5,11 8,11"}, // ae
    {0xF0, "1.5,4.5 4.5,4.5 6,6 6,9.5 4.5,11 1.5,11 0,9.5 0,6 1.5,4.5;6,6 3,1;2,3 5,2"},  // eth
    {0xFE, "0,1 0,14;0,4.5 4.5,4.5 6,6 6,9.5 4.5,11 0,11"},                       // thorn
};

// Always starts with one polyline, and each ';' starts another, so "" gives one empty polyline and
// "a;b" gives two. Spaces separate points written as x,y.
std::vector<polyline> parse(const char *strokes)
{
    std::vector<polyline> lines(1);
    const char *p = strokes;
    while (*p) {
        if (*p == ';') {
            lines.emplace_back();
            p++;
            continue;
        }
        if (*p == ' ') {
            p++;
            continue;
        }
        char *end;
        double x = std::strtod(p, &end);
        // Anything other than a comma straight after the x value makes the drawing unreadable: the
        // datakit prints the whole drawing and exits with status 1.
        if (*end != ',') {
            std::fprintf(stderr, "datakit: bad letter drawing \"%s\"\n", strokes);
            std::exit(1);
        }
        double y = std::strtod(end + 1, &end);
        lines.back().push_back({x, y});
        // Reading goes on just after the y value; the next character must be a space, ';' or the
        // end.
        p = end;
    }
    return lines;
}

// The letters are set narrow, so that the labels fit the small boxes of the
// planner and the log: the drawings are squeezed to SQUEEZE of their width
// and drawn one pixel thin, each stroke a line between the pixels of its
// ends. A point x = k (after the squeeze, rounded down past a quarter) lies
// in column k + 1, y = k (rounded down) in row k; column 0 stays clear.
constexpr double SQUEEZE = 0.6;
// Adding a quarter before flooring rounds a fraction of 0.75 or more up. x = 7 gives 4.2 + 0.25,
// floor 4, column 5; x = 5 gives 3.25, column 4.
constexpr double SQUEEZE_ROUND = 0.25;

struct pixel {
    int col, row;
};

pixel pixel_of(point p)
{
    // The shift by one keeps column 0 empty for any x of 0 or more; y is only floored, so y = 4.5
    // lands in row 4.
    return {(int)std::floor(p.x * SQUEEZE + SQUEEZE_ROUND) + 1, (int)std::floor(p.y)};
}

void put(cell &out, pixel p)
{
    // Points outside the cell, or in column 0, are dropped, so a stroke past the cell is cut off
    // rather than written elsewhere.
    if (p.col >= 1 && p.col < CELL && p.row >= 0 && p.row < CELL)
        out[p.row * CELL + p.col] = 1;
}

void stroke(cell &out, pixel a, pixel b)
{
    // Integer line stepping from a to b. dy is kept negative, so error = dx + dy balances the two
    // directions; both ends are drawn, and a == b draws one pixel.
    const int dx = std::abs(b.col - a.col), dy = -std::abs(b.row - a.row);
    const int sx = a.col < b.col ? 1 : -1, sy = a.row < b.row ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        put(out, a);
        if (a.col == b.col && a.row == b.row)
            return;
        const int twice = 2 * error;
        // The error has room for a step across, in x.
        if (twice >= dy) {
            error += dy;
            a.col += sx;
        }
        // The error calls for a step down, in y; when both tests hold, the step is diagonal.
        if (twice <= dx) {
            error += dx;
            a.row += sy;
        }
    }
}

void rasterise(cell &out, const std::vector<polyline> &lines)
{
    for (const polyline &l : lines) {
        // A lone point has no segment to stroke, so it is put directly, as for the dots of i, j
        // and the punctuation. An empty polyline draws nothing.
        if (l.size() == 1)
            put(out, pixel_of(l[0]));
        for (size_t i = 1; i < l.size(); i++)
            stroke(out, pixel_of(l[i - 1]), pixel_of(l[i]));
    }
}

double letter_width(const std::vector<polyline> &lines)
{
    // The rightmost x in letter units before the squeeze, or 0 for an empty drawing; for 'A' it is
    // 7, which puts the accent's centre at 3.5.
    double w = 0;
    for (const polyline &l : lines)
        for (const point &p : l)
            w = p.x > w ? p.x : w;
    return w;
}

// A capital squeezed into rows 3-11 under its accent; a small letter keeps
// its shape, its accent sits above the x-height.
std::vector<polyline> accent_letter(char base, accent_kind accent)
{
    // The base letter's drawing from the ASCII table, which starts at code 32.
    std::vector<polyline> lines = parse(ascii[(unsigned char)base - 32]);
    const bool capital = base >= 'A' && base <= 'Z';
    // Points at or above BASELINE are mapped by 3 + (y - 1) * 0.8, which takes y 1 to 3 and y 11
    // to 11, leaving the top rows for the accent. Cedilla and stroke keep the letter whole, since
    // they do not sit above it.
    if (capital && accent != CEDILLA && accent != STROKE)
        for (polyline &l : lines)
            for (point &p : l)
                if (p.y <= BASELINE)
                    p.y = 3 + (p.y - 1) * 0.8;
    const double cx = letter_width(lines) / 2;
    // Capitals take their accent from y 0 to 1.8 and small letters from 1 to 3.2, both above the
    // small letters' x-height of 4.5.
    const double top = capital ? 0 : 1, low = capital ? 1.8 : 3.2;
    std::string extra;
    char buf[160];
    switch (accent) {
    case GRAVE:
        // Accents are written as stroke text so they pass through the same parse and rasterise as
        // the letters. For 'A' (cx 3.5) the grave is "2,0 4,1.8".
        std::snprintf(buf, sizeof buf, "%g,%g %g,%g", cx - 1.5, top, cx + 0.5, low);
        break;
    case ACUTE:
        std::snprintf(buf, sizeof buf, "%g,%g %g,%g", cx - 0.5, low, cx + 1.5, top);
        break;
    case CIRCUMFLEX:
        std::snprintf(buf, sizeof buf, "%g,%g %g,%g %g,%g", cx - 2, low, cx, top, cx + 2, low);
        break;
    case TILDE:
        std::snprintf(buf, sizeof buf, "%g,%g %g,%g %g,%g %g,%g", cx - 2.5, low, cx - 1.2, top, cx + 1.2, low,
                      cx + 2.5, top);
        break;
    case DIAERESIS:
        std::snprintf(buf, sizeof buf, "%g,%g %g,%g;%g,%g %g,%g", cx - 2, top + 0.5, cx - 2, low - 0.5, cx + 2,
                      top + 0.5, cx + 2, low - 0.5);
        break;
    case RING:
        std::snprintf(buf, sizeof buf, "%g,%g %g,%g %g,%g %g,%g %g,%g", cx - 1, top, cx + 1, top, cx + 1, low,
                      cx - 1, low, cx - 1, top);
        break;
    case CEDILLA:
        // The cedilla hangs from the baseline at y 11 down to 14, then bends left.
        std::snprintf(buf, sizeof buf, "%g,%g %g,%g %g,%g", cx, 11.0, cx, 12.5, cx - 1.5, 14.0);
        break;
    case STROKE:
        // A diagonal from just past the right edge, at the top of a capital or the x-height of a
        // small letter, down to just left of the letter below the baseline.
        std::snprintf(buf, sizeof buf, "%g,%g %g,%g", 2 * cx + 0.5, capital ? 1.0 : 4.0, -0.5, 11.5);
        break;
    case NONE:
        // No accent gives an empty string, and parse turns it into one empty polyline, which the
        // loop below skips.
        buf[0] = '\0';
        break;
    }
    extra = buf;
    std::vector<polyline> more = parse(extra.c_str());
    for (polyline &l : more)
        if (!l.empty())
            lines.push_back(l);
    return lines;
}

std::array<cell, 256> build_all()
{
    // Value-initialised, so every code without a drawing stays blank. The tables are drawn in this
    // order, so a later table would draw over an earlier one's cell.
    std::array<cell, 256> cells{};
    for (int c = 32; c < 128; c++)
        rasterise(cells[c], parse(ascii[c - 32]));
    for (const sign &s : signs)
        rasterise(cells[s.code], parse(s.strokes));
    for (const sign &s : whole_letters)
        rasterise(cells[s.code], parse(s.strokes));
    for (const accented &a : letters)
        rasterise(cells[a.code], accent_letter(a.base, a.accent));
    return cells;
}

} // namespace

const cell &glyph(uint8_t character)
{
    // Built on the first call only, as a function-local static, and shared by every later call.
    static const std::array<cell, 256> cells = build_all();
    return cells[character];
}

// The rightmost lit column of the letter. Column 0 is never lit, so 0 means a blank cell; 'A',
// whose right edge is at x 7, gives column 5.
int glyph_right(uint8_t character)
{
    const cell &g = glyph(character);
    int right = 0;
    for (int row = 0; row < CELL; row++)
        for (int col = 0; col < CELL; col++)
            if (g[row * CELL + col] && col > right)
                right = col;
    return right;
}

} // namespace menu_glyphs
