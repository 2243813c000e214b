// The briefing's text and commands and the buttons that move through them.
// Nothing plays the items: the buttons only set the position and the
// playing word.
#include "source/menus/brief/brief.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/system/memory.h"
#include "library/ui/object.h"
#include "library/ui/uoaccess.h"
#include "library/ui/utext.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/menus/debrief/debrief.h"
#include "source/menus/gameflow.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/speech.h"
#include "source/menus/takeoff.h"
#include "source/sound/music.h"

// Filled in order by item_new. Entries at or past brief_count are zero after brief_clear.
brief_item brief_items[BRIEF_ITEMS_MAX];
int32_t brief_count;
// An index into brief_items. brief_button_back sets it to -1 when no earlier track exists.
int32_t brief_position;
int32_t brief_playing;
// A heap string holding every text item, each followed by a newline. A text item's a2 holds its
// offset into it.
char *brief_subtitles;

namespace {

// Passed to the memory and fatal-error calls as the source name.
const char BRIEF_PATH[] = "\\source\\menus\\brief\\brief";
// The take-off press as the other machine receives it.
enum : int32_t { FRONTEND_EVENT_TAKEOFF = 18 };
// The box's bottom stays where the map screen builds it (y 400, 50 high),
// above the four position buttons at y 459.
enum : int32_t { BOX_SMALL = 50, BOX_LARGE = 210, BOX_WIDTH = 500, BOX_X = 70, BOX_BOTTOM = 450 };
enum : int32_t { TEXT_WIDTH = 470, SCROLL_WIDTH = 12, BOX_INSET = 20 };

void show(ui_object *object, int32_t visible)
{
    if (object != nullptr)
        object_set_visible(object, visible);
}

void show_position_buttons(int32_t visible)
{
    for (int32_t i = BRIEFING_BUTTON_START; i <= BRIEFING_BUTTON_END; i++)
        show(briefing_buttons[i], visible);
}

// Allocates n + 1 bytes and terminates the copy, so text need not end within n.
char *copy_of(const char *text, size_t n)
{
    auto *s = static_cast<char *>(memory_alloc((uint32_t)n + 1, BRIEF_PATH, __LINE__));
    std::memcpy(s, text, n);
    s[n] = 0;
    return s;
}

// Reallocates on each append. For example, 10 old bytes and 5 new ones give a 17-byte buffer: the
// newline at 15 and the NUL at 16. The old buffer is freed only after it is copied.
void subtitles_append(const char *text)
{
    const size_t old = brief_subtitles != nullptr ? std::strlen(brief_subtitles) : 0;
    const size_t n = std::strlen(text);
    auto *s = static_cast<char *>(memory_alloc((uint32_t)(old + n + 2), BRIEF_PATH, __LINE__));
    if (old > 0)
        std::memcpy(s, brief_subtitles, old);
    std::memcpy(s + old, text, n);
    s[old + n] = '\n';
    s[old + n + 1] = 0;
    if (brief_subtitles != nullptr)
        memory_free(brief_subtitles, BRIEF_PATH, __LINE__);
    brief_subtitles = s;
    if (subtitles_text != nullptr)
        object_set_text(subtitles_text, brief_subtitles);
}

// Returns nullptr when the table is full; callers then drop the item without error. Every field of
// a new item is zeroed.
brief_item *item_new(int32_t type)
{
    if (brief_count >= BRIEF_ITEMS_MAX)
        return nullptr;
    brief_item *item = &brief_items[brief_count++];
    *item = {type, nullptr, 0, 0, 0, 0};
    return item;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char *skip_blanks(const char *p)
{
    while (*p != 0 && blank(*p))
        p++;
    return p;
}

// Searches only the selected drone's waypoint chain. A zero letter never matches, and there is no
// result without a selected drone.
const waypoint *lettered(char letter)
{
    const drone *d = drone_selected();
    for (const waypoint *wp = d != nullptr ? d->first_waypoint : nullptr; wp != nullptr; wp = waypoint_next(wp))
        if (wp->letter != 0 && wp->letter == (uint8_t)letter)
            return wp;
    return nullptr;
}

// Returns the 1-based index of c, uppercased, in codes, or 0. The c != 0 test is needed because
// strchr finds the terminator for 0. For example, 'e' in "AE" gives 2.
int32_t key_code(char c, const char *codes)
{
    const char *at = std::strchr(codes, std::toupper((unsigned char)c));
    return at != nullptr && c != 0 ? (int32_t)(at - codes) + 1 : 0;
}

// Reads non-blank characters in threes; only the last complete triple counts, and a trailing
// partial one is ignored. " A E +" gives side 1, kind 3, sign 1. An item with zeros is still added
// when no triple is read.
void add_key(const char *p)
{
    int32_t side = 0, kind = 0, sign = 0;
    for (;;) {
        p = skip_blanks(p);
        if (*p == 0)
            break;
        const char s = *p++;
        p = skip_blanks(p);
        if (*p == 0)
            break;
        const char k = *p++;
        p = skip_blanks(p);
        if (*p == 0)
            break;
        const char g = *p++;
        side = key_code(s, "AE");
        kind = key_code(k, "ASE");
        sign = g == '+' ? 1 : 0;
    }
    if (brief_item *item = item_new(BRIEF_KEY)) {
        item->a1 = side;
        item->a2 = kind;
        item->a3 = sign;
    }
}

// Yields 0 when no number follows.
int32_t number_after(const char *p) { return (int32_t)std::strtol(skip_blanks(p), nullptr, 10); }

// A case-insensitive prefix test: a command counts as the word if it merely begins with it.
bool keyword(const char *command, const char *word)
{
    return strncasecmp(command, word, std::strlen(word)) == 0;
}

void enter_subtitles()
{
    show(map_tool_box, 0);
    brief_subtitles_show();
}

void set_position(int32_t position, int32_t playing)
{
    show(map_tool_box, 0);
    map_tools_reset();
    brief_position = position;
    brief_playing = playing;
}

// Walks by step from i and returns the first text item, or -1 once the walk leaves the table.
int32_t text_item_from(int32_t i, int32_t step)
{
    while (i >= 0 && i < brief_count && brief_items[i].type != BRIEF_TEXT)
        i += step;
    return i >= 0 && i < brief_count ? i : -1;
}

// The page at the position, as a briefing player takes it: the subtitles
// show the first text at or after the position (the last one before it at
// the end; the top before the first item), and a track item there is taken,
// so the position stands after it: ">" goes on to the next track and "<"
// steps back over this one to the one before.
void take_page()
{
    int32_t offset = 0;
    if (brief_position >= 0 && brief_playing && brief_count > 0) {
        // Example: for items TRACK, TEXT(a2 0), TRACK, TEXT(a2 20) at position 2, the track moves
        // the position to 3 and the page offset becomes 20.
        const int32_t at = brief_position < brief_count ? brief_position : brief_count - 1;
        if (brief_items[at].type == BRIEF_TRACK)
            brief_position = at + 1;
        int32_t text = text_item_from(at, 1);
        if (text < 0)
            text = text_item_from(at, -1);
        // A stopped or negative position, or an empty table, shows the top.
        offset = text >= 0 ? brief_items[text].a2 : 0;
    }
    if (subtitles_text != nullptr)
        object_show_text_offset(subtitles_text, offset);
}

// A null event counts as a selection, so the handlers can be called directly.
bool selected(const input_event *event) { return event == nullptr || event->type == EV_SELECT; }

} // namespace

// Frees every item's text, track names included. brief_playing is left as it was.
void brief_clear()
{
    for (int32_t i = 0; i < brief_count; i++)
        if (brief_items[i].text != nullptr)
            memory_free(brief_items[i].text, BRIEF_PATH, __LINE__);
    std::memset(brief_items, 0, sizeof brief_items);
    brief_count = 0;
    brief_position = 0;
    if (brief_subtitles != nullptr)
        memory_free(brief_subtitles, BRIEF_PATH, __LINE__);
    brief_subtitles = nullptr;
    if (subtitles_text != nullptr)
        object_set_text(subtitles_text, "");
}

// Leading and trailing blanks are trimmed, and all-blank text adds nothing.
void brief_add_text(const char *text)
{
    const char *start = skip_blanks(text);
    size_t n = std::strlen(start);
    while (n > 0 && blank(start[n - 1]))
        n--;
    if (n == 0)
        return;
    brief_item *item = item_new(BRIEF_TEXT);
    if (item == nullptr)
        return;
    item->text = copy_of(start, n);
    // The offset is taken before appending. After "Hello", for example, the next text's a2 is 6.
    item->a2 = brief_subtitles != nullptr ? (int32_t)std::strlen(brief_subtitles) : 0;
    subtitles_append(item->text);
}

void brief_add_command(const char *command)
{
    struct word {
        const char *name;
        int32_t type;
    };
    // The first prefix match wins, and the arguments start right after the word's length. "SPEECH
    // 12" leaves " 12".
    static const word words[] = {{"TRACK", BRIEF_TRACK}, {"SPEECH", BRIEF_SPEECH}, {"SYNC", BRIEF_SYNC},
                                 {"RESYNC", BRIEF_RESYNC}, {"ZOOM", BRIEF_ZOOM},   {"FIT", BRIEF_FIT},
                                 {"FLY", BRIEF_FLY},       {"ROTATE", BRIEF_ROTATE}, {"KEY", BRIEF_KEY},
                                 {"NO3D", BRIEF_NO3D},     {"PAY", BRIEF_PAY},     {"NOPAY", BRIEF_NOPAY}};
    const word *found = nullptr;
    for (const word &w : words)
        if (keyword(command, w.name)) {
            found = &w;
            break;
        }
    if (found == nullptr) {
        fatal_error("Add Unknown Briefing Command %s", BRIEF_PATH, __LINE__, command);
        return;
    }
    const char *rest = command + std::strlen(found->name);
    switch (found->type) {
    case BRIEF_TRACK: {
        const char *name = skip_blanks(rest);
        if (brief_item *item = item_new(BRIEF_TRACK))
            item->text = *name != 0 ? copy_of(name, std::strlen(name)) : nullptr;
        return;
    }
    case BRIEF_SPEECH:
    case BRIEF_SYNC:
        if (brief_item *item = item_new(found->type))
            item->a1 = number_after(rest);
        return;
    case BRIEF_FLY: {
        const char *p = skip_blanks(rest);
        // The two letters are read as adjacent characters. A missing letter or an unknown waypoint
        // adds no item.
        if (p[0] == 0 || p[1] == 0)
            return;
        const waypoint *a = lettered(p[0]), *b = lettered(p[1]);
        if (a == nullptr || b == nullptr)
            return;
        if (brief_item *item = item_new(BRIEF_FLY)) {
            // The coordinates are copied at parse time, so later waypoint edits leave the item
            // unchanged.
            item->a1 = a->x;
            item->a2 = a->z;
            item->a3 = b->x;
            item->a4 = b->z;
        }
        return;
    }
    case BRIEF_ROTATE: {
        const waypoint *a = lettered(*skip_blanks(rest));
        if (a == nullptr)
            return;
        if (brief_item *item = item_new(BRIEF_ROTATE)) {
            item->a1 = a->x;
            item->a2 = a->z;
        }
        return;
    }
    case BRIEF_KEY:
        add_key(rest);
        return;
    default:
        // Words without arguments still add an item with zero fields; anything after the word is
        // ignored.
        item_new(found->type);
        return;
    }
}

// Splits a copy, because NULs are written into it. "Hi {TRACK a}there" gives text "Hi", track "a"
// and text "there". An unclosed brace ends parsing with the rest taken as the command.
void brief_parse(const char *text)
{
    if (text == nullptr)
        return;
    const size_t length = std::strlen(text);
    char *copy = copy_of(text, length);
    char *p = copy;
    for (;;) {
        char *open = std::strchr(p, '{');
        if (open == nullptr) {
            brief_add_text(p);
            break;
        }
        *open = 0;
        brief_add_text(p);
        char *command = open + 1;
        char *close = std::strchr(command, '}');
        if (close != nullptr)
            *close = 0;
        char cut[BRIEF_COMMAND_MAX + 1];
        // strncpy leaves a too-long command unterminated, hence the explicit NUL after it.
        std::strncpy(cut, command, BRIEF_COMMAND_MAX);
        cut[BRIEF_COMMAND_MAX] = 0;
        brief_add_command(cut);
        if (close == nullptr)
            break;
        p = close + 1;
    }
    memory_free(copy, BRIEF_PATH, __LINE__);
}

void brief_start(const char *text)
{
    if (briefing_buttons[BRIEFING_BUTTON_BRIEFING] != nullptr)
        object_set_text(briefing_buttons[BRIEFING_BUTTON_BRIEFING], "Briefing");
    show(log_question_box, 0);
    debrief_showing = 0;
    map_tools_reset();
    map_planner_boxes_hide();
    debrief_free_records();
    if (text != nullptr) {
        // A briefing starts in the small box, whatever size the last
        // debriefing left it at.
        brief_box_small();
        brief_clear();
        brief_parse(text);
        brief_position = 0;
        brief_playing = 1;
        take_page();
        enter_subtitles();
        show_position_buttons(1);
    } else {
        show_position_buttons(0);
        show(subtitles_box, 0);
        brief_box_large();
    }
    show(briefing_buttons[BRIEFING_BUTTON_BRIEFING], 1);
    if (game_mode == GAME_SINGLE) {
        show(briefing_buttons[BRIEFING_BUTTON_TAKEOFF], 1);
        int32_t planner = 0;
        if (prefs_get_int("Mission Planner", &planner) && planner != 0)
            show(map_tool_box, 1);
    } else {
        // In a linked game, only player 1 gets the take-off button.
        show(briefing_buttons[BRIEFING_BUTTON_TAKEOFF], link_player_number == 1 ? 1 : 0);
        show(map_tool_box, 0);
    }
}

void brief_button_start(ui_object *, input_event *event)
{
    if (!selected(event))
        return;
    set_position(0, 1);
    take_page();
    enter_subtitles();
}

void brief_button_back(ui_object *, input_event *event)
{
    if (!selected(event))
        return;
    // Example: for items TRACK, text, TRACK, text at position 3, the walk finds the track at 2,
    // steps over it, and stops at the track at 0. With no earlier track, i ends at -1 and playing
    // stops, so the page goes to the top.
    int32_t i = brief_position < brief_count - 1 ? brief_position : brief_count - 1;
    while (i >= 0 && brief_items[i].type != BRIEF_TRACK)
        i--;
    if (i >= 0)
        i--;
    while (i >= 0 && brief_items[i].type != BRIEF_TRACK)
        i--;
    set_position(i, i >= 0 ? 1 : 0);
    take_page();
    enter_subtitles();
}

void brief_button_forward(ui_object *, input_event *event)
{
    if (!selected(event))
        return;
    // Moves to the first track at or after the position, or to the last item when none follows. An
    // empty table gives -1 while playing, which take_page treats as the top.
    int32_t i = brief_position > 0 ? brief_position : 0;
    while (i < brief_count && brief_items[i].type != BRIEF_TRACK)
        i++;
    if (i >= brief_count)
        i = brief_count - 1;
    set_position(i, 1);
    take_page();
    enter_subtitles();
}

void brief_button_end(ui_object *, input_event *event)
{
    if (!selected(event))
        return;
    // Unlike the other buttons, this one hides the subtitles and calls take_page nowhere.
    set_position(brief_count - 1, 1);
    show(subtitles_box, 0);
}

void brief_button_briefing(ui_object *object, input_event *event)
{
    if (!selected(event))
        return;
    // The button toggles: a visible box is just hidden.
    if (subtitles_box != nullptr && object_visible_flag(subtitles_box)) {
        show(subtitles_box, 0);
        return;
    }
    // A null object is treated as a "Briefing" label. The speech only plays under that label while
    // no music is playing.
    const char *text = object != nullptr ? object_get_text(object) : "Briefing";
    if (text != nullptr && std::strcmp(text, "Briefing") == 0 && !music_is_playing()) {
        const int32_t flow = gameflow_get();
        speech_play(flow == GAMEFLOW_TRAINING   ? SPEECH_TRAINING_BRIEFING
                    : flow == GAMEFLOW_CAMPAIGN ? SPEECH_CAMPAIGN_BRIEFING
                                                : SPEECH_SINGLE_BRIEFING);
    }
    brief_subtitles_show();
}

void brief_button_takeoff(ui_object *, input_event *event)
{
    if (!selected(event))
        return;
    // The debrief reset and the event to the other machine both come before the flight thread
    // starts.
    debrief_takeoff_again();
    links_frontend_event(FRONTEND_EVENT_TAKEOFF, event);
    flight_thread_start();
}

void brief_box_large()
{
    // Each call flips the height between 50 and 210. A box of any other height can take two calls
    // to reach 210.
    if (subtitles_box != nullptr)
        while (object_height(subtitles_box) != BOX_LARGE)
            brief_box_size(nullptr, nullptr);
}

void brief_box_small()
{
    if (subtitles_box != nullptr && object_height(subtitles_box) != BOX_SMALL)
        brief_box_size(nullptr, nullptr);
}

void brief_subtitles_show()
{
    show(subtitles_box, 1);
    if (subtitles_box != nullptr)
        object_to_top(subtitles_box);
}

void brief_box_size(ui_object *, input_event *)
{
    if (subtitles_box == nullptr)
        return;
    // The bottom stays at 450. Going from 50 to 210 puts the box at y 240, the text at 470×190 and
    // the scrollbar at 12×190.
    const int32_t height = object_height(subtitles_box) > BOX_SMALL ? BOX_SMALL : BOX_LARGE;
    object_set_attrs(subtitles_box, {TAG_POSITION, BOX_X, BOX_BOTTOM - height, TAG_SIZE, BOX_WIDTH, height, TAG_END});
    if (subtitles_text != nullptr)
        object_set_attrs(subtitles_text, {TAG_SIZE, TEXT_WIDTH, height - BOX_INSET, TAG_END});
    if (subtitles_scrollbar != nullptr) {
        object_set_attrs(subtitles_scrollbar, {TAG_SIZE, SCROLL_WIDTH, height - BOX_INSET, TAG_END});
        if (subtitles_text != nullptr)
            object_set_attrs(subtitles_text, {TAG_LINK_SCROLL, ui_tag_ptr(subtitles_scrollbar), TAG_END});
    }
}

void brief_scroll(ui_object *object, input_event *)
{
    // The scrollbar's value becomes the text's first shown line.
    if (subtitles_text != nullptr && object != nullptr)
        object_set_attrs(subtitles_text, {TAG_FIRST_LINE, object_get_value(object), TAG_END});
}
