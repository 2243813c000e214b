// The lines of the mission files: the splitter, the tag table, the text and
// header files' handlers and the record's text fields.
#include <cstring>

#include "library/debug/fatal.h"
#include "library/system/memory.h"
#include "library/system/thread.h"
#include "source/menus/missions/misslist.h"

// The tag names are matched after mission_tag_normalise uppercases them, so each name here is
// uppercase. Ids 2 to 16 index the text setters. Id 67 is absent, and the entry with id -1 and a
// null name ends the list.
const mission_tag mission_tags[] = {
    {0, "UNKNOWN"},
    {1, "EOF"},
    {2, "TITLE"},
    {3, "DESCRIPTION"},
    {4, "BRIEFING"},
    {5, "PARA"},
    {6, "HIT X"},
    {7, "HIT Y"},
    {8, "HIT Z"},
    {9, "MISS X"},
    {10, "MISS Y"},
    {11, "MISS Z"},
    {12, "HIT EXTRA"},
    {13, "HIT KEEP"},
    {14, "OUTSTANDING"},
    {15, "SUCCESS"},
    {16, "FAILURE"},
    {17, "GAME FLOW"},
    {18, "WAR ZONE"},
    {19, "CAMPAIGN LEVEL"},
    {20, "TASK"},
    {21, "USER TASK"},
    {22, "SIDE"},
    {23, "TASK TYPE"},
    {24, "BATTLE CELL"},
    {25, "DRONE"},
    {26, "DRONE TYPE"},
    {27, "FORMATION TYPE"},
    {28, "DRONE START"},
    {29, "KILL FAILURE"},
    {30, "KILL SUCCESS"},
    {31, "KILL OUTSTANDING"},
    {32, "WAYPOINT"},
    {33, "START WAYPOINT"},
    {34, "ALLIED CAP"},
    {35, "ENEMY CAP"},
    {36, "ALLIED AWACS"},
    {37, "ENEMY AWACS"},
    {38, "ALLIED GROUND"},
    {39, "ENEMY GROUND"},
    {40, "OBJECTS TO DESTROY"},
    {41, "TIME LIMIT"},
    {42, "GLOBAL TIME OUT"},
    {43, "ALLIED SKILL"},
    {44, "ENEMY SKILL"},
    {45, "WIND DIRECTION"},
    {46, "WIND SPEED"},
    {47, "WEATHER CONDITION"},
    {48, "NO COLLISIONS"},
    {49, "INFINITE WEAPONS"},
    {50, "INFINITE FUEL"},
    {51, "FIXED MIN WEIGHT"},
    {52, "NO FIRE"},
    {53, "LASER TIMEOUT"},
    {54, "TIME"},
    {55, "START AIRBORNE"},
    {56, "START AIRBORNE POSITION"},
    {57, "START AIRBORNE SPEED"},
    {58, "START AIRBORNE AUTOPILOT"},
    {59, "START AIRBORNE WAYPOINT"},
    {60, "START AIRBORNE AUTOTRACK"},
    {61, "START AIRBORNE AUTOTARGET"},
    {62, "WEAPON"},
    {63, "GUN"},
    {64, "END AIRBORNE"},
    {65, "END AIRBORNE AREA"},
    {66, "OBJECTS FOR X"},
    {68, "OBJECTS FOR Z"},
    {69, "EXTRA TARGETS"},
    {70, "OBJECTS NEVER DESTROYED"},
    {71, "OBJECTS ALSO DESTROYED"},
    {72, "GAMEPLAY"},
    {73, "GAMEPLAY SIDES"},
    {74, "GAMEPLAY AAA"},
    {75, "GAMEPLAY SAM"},
    {76, "GAMEPLAY TANKS"},
    {77, "GAMEPLAY APC"},
    {78, "GAMEPLAY RECON"},
    {79, "GAMEPLAY LASER"},
    {80, "GAMEPLAY KEEP"},
    {81, "GAMEPLAY EXTRA"},
    {82, "FAILURE COUNT"},
    {83, "SUCCESS COUNT"},
    {84, "OUTSTANDING COUNT"},
    {85, "DESTROY"},
    {86, "LASER DESIGNATED"},
    {87, "DRONE CARGO"},
    {88, "DRONE ONBOARD"},
    {89, "DRONE NOTIFY"},
    {90, "DRONE EXPLODE"},
    {91, "DRONE UNARMED"},
    {92, "HUMANS LOADED COUNT"},
    {93, "HUMANS DEPLOYED COUNT"},
    {-1, nullptr},
};

// The tag most recently read. The handlers send each following line to the field it names, and
// once it is EOF they ignore every later line.
int32_t mission_tag_current;
// The line number of the line being handled, set just before each handler call.
int32_t mission_line_number;

namespace {
const char MISSLINES_PATH[] = "\\source\\menus\\missions\\misslines";

bool is_line_end(char c) { return c == '\n' || c == '\0'; }
} // namespace

// The line walk: a line runs to the next line feed or zero byte (the end of
// the buffer counts as one); a carriage return cuts what the handler sees
// there. The line is copied into a block of its own, so the buffer is never
// written and the last line needs no line feed after it.
void mission_read_lines(const char *buffer, int32_t length, mission_line_handler handler, mission *m)
{
    int32_t line = 1;
    int32_t i = 0;
    while (i < length) {
        if (is_line_end(buffer[i])) {
            if (buffer[i] == '\n')
                line++;
            i++;
            continue;
        }
        const int32_t start = i;
        int32_t shown = -1; // where a carriage return cuts the line
        while (i < length && !is_line_end(buffer[i])) {
            if (buffer[i] == '\r' && shown < 0)
                shown = i - start;
            i++;
        }
        const int32_t size = shown >= 0 ? shown : i - start;
        // i already points at the line's end, so the loop still moves on.
        if (size == 0)
            continue; // a line that begins with a carriage return is empty
        char *text = static_cast<char *>(memory_alloc((uint32_t)size + 1, MISSLINES_PATH, __LINE__));
        // If the allocation fails, the rest of the buffer is not read.
        if (text == nullptr)
            return;
        for (int32_t k = 0; k < size; k++)
            text[k] = buffer[start + k] == '\t' ? ' ' : buffer[start + k];
        text[size] = 0;
        mission_line_number = line;
        handler(text, m);
        memory_free(text, MISSLINES_PATH, __LINE__);
        thread_yield_if_due();
    }
}

void mission_tag_normalise(char *name)
{
    // Only ASCII letters are uppercased and only trailing blanks are trimmed. A blank after the
    // colon therefore stays: ":title  " matches "TITLE", but ": TITLE" matches nothing.
    size_t n = std::strlen(name);
    for (size_t i = 0; i < n; i++)
        if (name[i] >= 'a' && name[i] <= 'z')
            name[i] = (char)(name[i] - 'a' + 'A');
    while (n > 0 && name[n - 1] == ' ')
        name[--n] = 0;
}

int32_t mission_tag_lookup(char *line)
{
    // The name starts after the first colon. A line with no colon sets the current tag to UNKNOWN.
    char *name = std::strchr(line, ':');
    int32_t id = MTAG_UNKNOWN;
    if (name != nullptr) {
        name++;
        mission_tag_normalise(name);
        for (const mission_tag *t = mission_tags; t->id != MTAG_END; t++) {
            if (std::strcmp(t->name, name) == 0) {
                id = t->id;
                break;
            }
        }
    }
    mission_tag_current = id;
    return id;
}

// Skips leading spaces and takes one optional sign. It returns the number of characters read, or 0
// with *out = 0 when no digit follows. On overflow it returns -1 and leaves *out untouched. For
// example, "  -12x" gives -12 and returns 5.
int32_t mission_scan_number(const char *text, int32_t *out)
{
    const char *p = text;
    while (*p == ' ')
        p++;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9') {
        *out = 0;
        return 0;
    }
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        // Stopping one past INT32_MAX keeps a long run of digits from overflowing 64 bits, and
        // still lets -2147483648 through; "+2147483648" fails the check below.
        if (value > (int64_t)INT32_MAX + 1)
            return -1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return -1;
    *out = (int32_t)value;
    return (int32_t)(p - text);
}

// The result replaces old; old is freed once the join succeeds, so the caller must store what
// comes back. If the allocation fails, old is returned unchanged and the line is lost. A null old
// gives a copy of the line, or null.
char *text_append(char *old, const char *line, int32_t by_line_break)
{
    const size_t line_size = std::strlen(line);
    if (old == nullptr) {
        char *copy = static_cast<char *>(memory_alloc((uint32_t)line_size + 1, MISSLINES_PATH, __LINE__));
        if (copy != nullptr)
            std::memcpy(copy, line, line_size + 1);
        return copy;
    }
    const size_t old_size = std::strlen(old);
    const char *joint = "";
    // A space is added only when old does not already end in a space or line feed, and also when
    // old is empty. So "Hello" plus "world" gives "Hello world", while "" plus "x" gives " x".
    if (by_line_break)
        joint = "\n";
    else if (old_size == 0 || (old[old_size - 1] != ' ' && old[old_size - 1] != '\n'))
        joint = " ";
    const size_t joint_size = std::strlen(joint);
    char *joined =
        static_cast<char *>(memory_alloc((uint32_t)(old_size + joint_size + line_size + 1), MISSLINES_PATH, __LINE__));
    if (joined == nullptr)
        return old;
    std::memcpy(joined, old, old_size);
    std::memcpy(joined + old_size, joint, joint_size);
    std::memcpy(joined + old_size + joint_size, line, line_size + 1);
    memory_free(old, MISSLINES_PATH, __LINE__);
    return joined;
}

// Title, description and the result texts join their lines with spaces; the briefing keeps a line
// break between lines.
void mission_set_title(mission *m, const char *line) { m->title = text_append(m->title, line, 0); }
void mission_set_description(mission *m, const char *line) { m->description = text_append(m->description, line, 0); }
void mission_set_briefing(mission *m, const char *line) { m->briefing = text_append(m->briefing, line, 1); }
void mission_set_hit_x(mission *m, const char *line) { m->hit_x = text_append(m->hit_x, line, 0); }
void mission_set_hit_y(mission *m, const char *line) { m->hit_y = text_append(m->hit_y, line, 0); }
void mission_set_hit_z(mission *m, const char *line) { m->hit_z = text_append(m->hit_z, line, 0); }
void mission_set_miss_x(mission *m, const char *line) { m->miss_x = text_append(m->miss_x, line, 0); }
void mission_set_miss_y(mission *m, const char *line) { m->miss_y = text_append(m->miss_y, line, 0); }
void mission_set_miss_z(mission *m, const char *line) { m->miss_z = text_append(m->miss_z, line, 0); }
void mission_set_hit_extra(mission *m, const char *line) { m->hit_extra = text_append(m->hit_extra, line, 0); }
void mission_set_hit_keep(mission *m, const char *line) { m->hit_keep = text_append(m->hit_keep, line, 0); }
void mission_set_outstanding(mission *m, const char *line) { m->outstanding = text_append(m->outstanding, line, 0); }
void mission_set_success(mission *m, const char *line) { m->success = text_append(m->success, line, 0); }
void mission_set_failure(mission *m, const char *line) { m->failure = text_append(m->failure, line, 0); }
void mission_set_flow(mission *m, int32_t flow) { m->game_flow = flow; }
void mission_set_zone(mission *m, int32_t zone) { m->war_zone = zone; }
void mission_set_level(mission *m, int32_t level) { m->campaign_level = level; }

namespace {
using text_setter = void (*)(mission *m, const char *line);

// The text setters by tag id 2-16 (5, "PARA", has none).
constexpr text_setter text_setters[MTAG_FAILURE + 1] = {
    nullptr,           nullptr,           mission_set_title,     mission_set_description, mission_set_briefing,
    nullptr,           mission_set_hit_x, mission_set_hit_y,     mission_set_hit_z,       mission_set_miss_x,
    mission_set_miss_y, mission_set_miss_z, mission_set_hit_extra, mission_set_hit_keep,  mission_set_outstanding,
    mission_set_success, mission_set_failure,
};

// A line that starts with "::" is text, not a tag, and reaches the setter whole.
bool is_tag_line(const char *line) { return line[0] == ':' && line[1] != ':'; }
} // namespace

void mission_text_line(char *line, mission *m)
{
    if (mission_tag_current == MTAG_EOF)
        return;
    if (is_tag_line(line)) {
        const int32_t before = mission_tag_current;
        // PARA is not a field. After a description it adds a line break, and in every case the
        // earlier tag is restored, so the lines that follow go on filling the same field.
        if (mission_tag_lookup(line) == MTAG_PARA) {
            if (before == MTAG_DESCRIPTION)
                m->description = text_append(m->description, "", 1);
            mission_tag_current = before;
        }
        return;
    }
    const int32_t tag = mission_tag_current;
    // Text under UNKNOWN, PARA or any tag outside 2 to 16 is fatal, header tags included.
    if (tag < 0 || tag > MTAG_FAILURE || text_setters[tag] == nullptr) {
        fatal_error("Tag Not Defined %d", MISSLINES_PATH, __LINE__, tag);
        return;
    }
    text_setters[tag](m, line);
}

void mission_header_line(char *line, mission *m)
{
    if (mission_tag_current == MTAG_EOF)
        return;
    if (is_tag_line(line)) {
        mission_tag_lookup(line);
        return;
    }
    int32_t value = 0;
    // A number beyond 32 bits reads as one no header accepts (the list's
    // check names the file).
    if (mission_scan_number(line, &value) < 0)
        value = INT32_MIN;
    // Only GAME FLOW, WAR ZONE and CAMPAIGN LEVEL take values here; any other tag followed by a
    // value line is fatal.
    switch (mission_tag_current) {
    case MTAG_GAME_FLOW:
    case MTAG_WAR_ZONE:
    case MTAG_CAMPAIGN_LEVEL:
        if (mission_tag_current == MTAG_GAME_FLOW)
            mission_set_flow(m, value);
        else if (mission_tag_current == MTAG_WAR_ZONE)
            mission_set_zone(m, value);
        else
            mission_set_level(m, value);
        return;
    default:
        fatal_error("Tag Not Defined %d", MISSLINES_PATH, __LINE__, mission_tag_current);
        return;
    }
}
