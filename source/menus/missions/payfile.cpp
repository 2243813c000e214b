// The payload files "menuscrn\pylon.dat" and "menuscrn\wpn.dat": read whole
// and scanned by tokens. A tag is the word at the next ':'; a number after
// it is found past every character that is neither a digit nor '-'; a text
// is what lies between the next '<' and the following '>'. Every read stays
// inside the file; a bad file is fatal with its name.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/payload.h"
#include "source/weapons/winfo.h"

// Filled by pylon.dat, indexed by pylon id minus one: ":PylonId 1" is pylons[0].
pylon pylons[PYLON_COUNT];
// One entry per weapon id from 0 up to PAYLOAD_NONE inclusive, indexed by the id ":WpnId" gives.
wpn wpns[PAYLOAD_NONE + 1];
// Row n holds the rack positions for n weapons on a pylon in its first n entries; row 0 is never
// filled by the file.
int32_t payload_multi_positions[PAYLOAD_PER_PYLON_MAX + 1][PAYLOAD_PER_PYLON_MAX];

namespace {
const char PAYFILE_PATH[] = "\\source\\menus\\missions\\payfile";

// Longest tag word kept; the tag buffer has one more byte for the ending zero.
enum : int32_t { TAG_WORD_MAX = 63 };

// The file being scanned.
struct scanner {
    // The loaded file; it has no ending zero, so every read is bounded by length.
    const char *text;
    int32_t length;
    // Index of the next character to scan, from 0 up to length.
    int32_t at;
    const char *name; // "pylon.dat" or "wpn.dat", for the messages
    // The last word read, with its ':'; the messages name it.
    char tag[TAG_WORD_MAX + 1];
};

// A zero byte counts as space, so a zero inside the file ends a word as a blank does.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == 0; }

// The word at the scanner's position (cut to TAG_WORD_MAX characters), the
// position moved past it.
void scan_word(scanner &s, char *out)
{
    int32_t n = 0;
    while (s.at < s.length && !is_space(s.text[s.at])) {
        // Characters past TAG_WORD_MAX are dropped, but the position still moves past the whole
        // word.
        if (n < TAG_WORD_MAX)
            out[n++] = s.text[s.at];
        s.at++;
    }
    out[n] = 0;
}

// The next tag word; false at the end of the file.
bool scan_tag(scanner &s)
{
    // Any text between tags is skipped; the word copied starts with the ':' itself, as the names
    // in the tag tables do.
    while (s.at < s.length && s.text[s.at] != ':')
        s.at++;
    if (s.at >= s.length)
        return false;
    scan_word(s, s.tag);
    return true;
}

int32_t scan_number(scanner &s)
{
    // Letters, commas and any other signs before the number are skipped alike; a '-' starts a
    // number.
    while (s.at < s.length && s.text[s.at] != '-' && (s.text[s.at] < '0' || s.text[s.at] > '9'))
        s.at++;
    if (s.at >= s.length) {
        fatal_error("%s: %s lacks a number", PAYFILE_PATH, __LINE__, s.name, s.tag);
        return 0;
    }
    // The digits are copied out: the file has no zero after its last byte.
    char digits[16];
    int32_t n = 0;
    bool long_number = false;
    if (s.text[s.at] == '-')
        digits[n++] = s.text[s.at++];
    while (s.at < s.length && s.text[s.at] >= '0' && s.text[s.at] <= '9') {
        // At most 15 characters are kept; a longer run of digits marks the number as too long
        // instead of being cut.
        if (n < (int32_t)sizeof digits - 1)
            digits[n++] = s.text[s.at];
        else
            long_number = true;
        s.at++;
    }
    digits[n] = 0;
    int32_t value = 0;
    // A too long run of digits or a negative result from mission_scan_number is fatal with the
    // tag's name.
    if (long_number || mission_scan_number(digits, &value) < 0) {
        fatal_error("%s: a number of %s leaves 32 bits", PAYFILE_PATH, __LINE__, s.name, s.tag);
        return 0;
    }
    return value;
}

int32_t scan_number_in(scanner &s, int32_t low, int32_t high)
{
    const int32_t value = scan_number(s);
    // Both bounds are inclusive: a range of 1 to PYLON_COUNT takes 1 and PYLON_COUNT themselves.
    if (value < low || value > high)
        fatal_error("%s: %s %d is not %d-%d", PAYFILE_PATH, __LINE__, s.name, s.tag, value, low, high);
    return value;
}

// The text between the next '<' and the following '>' in a new block, cut
// to PAYLOAD_TEXT_MAX characters.
char *scan_text(scanner &s)
{
    while (s.at < s.length && s.text[s.at] != '<')
        s.at++;
    if (s.at >= s.length) {
        fatal_error("%s: %s lacks its text", PAYFILE_PATH, __LINE__, s.name, s.tag);
        return nullptr;
    }
    // start is the first character after '<'.
    const int32_t start = ++s.at;
    while (s.at < s.length && s.text[s.at] != '>')
        s.at++;
    if (s.at >= s.length) {
        fatal_error("%s: the text of %s lacks its '>'", PAYFILE_PATH, __LINE__, s.name, s.tag);
        return nullptr;
    }
    // Text longer than PAYLOAD_TEXT_MAX is cut, but the position still moves past its '>'.
    int32_t size = s.at - start;
    if (size > PAYLOAD_TEXT_MAX)
        size = PAYLOAD_TEXT_MAX;
    s.at++;
    // The caller owns the new block; nullptr comes back when none could be had.
    char *text = static_cast<char *>(memory_alloc((uint32_t)size + 1, PAYFILE_PATH, __LINE__));
    if (text != nullptr) {
        std::memcpy(text, s.text + start, (size_t)size);
        text[size] = 0;
    }
    return text;
}

char *heap_copy(const char *text, size_t size)
{
    // Copies size bytes into a new block ending in a zero; the source need not end at size.
    char *copy = static_cast<char *>(memory_alloc((uint32_t)size + 1, PAYFILE_PATH, __LINE__));
    if (copy != nullptr) {
        std::memcpy(copy, text, size);
        copy[size] = 0;
    }
    return copy;
}

// Frees and clears the field through the reference, so a second call on the same field does
// nothing.
void free_text(char *&text)
{
    if (text != nullptr)
        memory_free(text, PAYFILE_PATH, __LINE__);
    text = nullptr;
}

// The last part of a file name, for the messages.
const char *short_name(const char *name)
{
    // The part after the last '/' or backslash; a name with neither comes back whole.
    const char *last = name;
    for (const char *p = name; *p != 0; p++)
        if (*p == '\\' || *p == '/')
            last = p + 1;
    return last;
}

using tag_handler = void (*)(scanner &s, int32_t id);

// Tells payload_read one file's kind: names is indexed by tag id, and the three ids pick out the
// first word, the end and comments.
struct payload_tags {
    const char *kind;     // "pylon" or "weapon": "... data file"
    const char *tag_kind; // "pylon" or "wpn": "Unknown ... tag type"
    const char *const *names;
    int32_t count;
    int32_t file_tag;  // the first word's tag
    int32_t end_tag;   // ":EndFile"
    int32_t comment_tag;
};

// Reads a whole payload file: the first word, then tag after tag until
// ":EndFile".
void payload_read(const char *name, const payload_tags &tags, tag_handler handle)
{
    int32_t length = 0;
    void *block = file_load_variable(name, &length, PAYFILE_PATH, __LINE__);
    // The short name is set before the null check so that the message can name the file.
    scanner s{static_cast<const char *>(block), length, 0, short_name(name), {}};
    if (block == nullptr) {
        fatal_error("error loading %s data file %s", PAYFILE_PATH, __LINE__, tags.kind, s.name);
        return;
    }
    // Leading blanks are skipped so that the first word can be compared whole.
    while (s.at < s.length && is_space(s.text[s.at]))
        s.at++;
    scan_word(s, s.tag);
    // The first word must be the file's own tag, such as ":PylonFile" for pylon.dat.
    if (std::strcmp(s.tag, tags.names[tags.file_tag]) != 0) {
        memory_free(block, PAYFILE_PATH, __LINE__);
        fatal_error("%s is not a %s data file", PAYFILE_PATH, __LINE__, s.name, tags.kind);
        return;
    }
    for (;;) {
        // A file that runs out before its end tag is fatal.
        if (!scan_tag(s)) {
            memory_free(block, PAYFILE_PATH, __LINE__);
            fatal_error("%s ends without :EndFile", PAYFILE_PATH, __LINE__, s.name);
            return;
        }
        int32_t id = -1;
        // The tag is matched by its whole word against every name; one not in the table is fatal.
        for (int32_t i = 0; i < tags.count; i++)
            if (std::strcmp(s.tag, tags.names[i]) == 0)
                id = i;
        if (id < 0) {
            fatal_error("Unknown %s tag type %s", PAYFILE_PATH, __LINE__, tags.tag_kind, s.tag);
            break;
        }
        if (id == tags.end_tag)
            break;
        // The file tag is allowed only as the first word.
        if (id == tags.file_tag) {
            fatal_error("tag type %s is not valid for payload data", PAYFILE_PATH, __LINE__, s.tag);
            break;
        }
        // A comment's text is passed over by the next scan_tag, so any ':' inside it starts the
        // next tag.
        if (id != tags.comment_tag)
            handle(s, id);
    }
    // Each way out of the loop reaches this free of the block.
    memory_free(block, PAYFILE_PATH, __LINE__);
}

// ---- pylon.dat ----

enum : int32_t {
    // Each tag id is the index of its name in pylon_tags, so the enum and the table must keep one
    // order.
    PYLON_TAG_COMMENT,
    PYLON_TAG_ID,
    PYLON_TAG_WPNS_QTY,
    PYLON_TAG_X,
    PYLON_TAG_Y,
    PYLON_TAG_MAX_WPNS,
    PYLON_TAG_REFLECTION,
    PYLON_TAG_WPN_SET,
    PYLON_TAG_WGT_LMT,
    PYLON_TAG_ACT_WGT,
    PYLON_TAG_SALVO_SIZE,
    PYLON_TAG_FILE,
    PYLON_TAG_END,
    PYLON_TAG_MULTI_POSNS,
    PYLON_TAG_COUNT
};
const char *const pylon_tags[PYLON_TAG_COUNT] = {
    ":Comment",      ":PylonId",        ":PylonWpnsQty",    ":PylonX",         ":PylonY",
    ":PylonMaxWpns", ":PylonReflection", ":PylonWpnSet",    ":PylonWgtLmt",    ":PylonActWgt",
    ":PylonSalvoSize", ":PylonFile",    ":EndFile",         ":MultiWpnsPosns",
};

// The pylon the last :PylonId chose; every tag but :PylonId and :MultiWpnsPosns needs one chosen
// first.
pylon *pylon_current;

void pylon_tag(scanner &s, int32_t id)
{
    if (id == PYLON_TAG_MULTI_POSNS) {
        // A triangle of rack codes: one number for one weapon, two for two, up to
        // PAYLOAD_PER_PYLON_MAX; with a maximum of 4 that is 1+2+3+4 = 10 numbers.
        for (int32_t n = 1; n <= PAYLOAD_PER_PYLON_MAX; n++)
            for (int32_t k = 0; k < n; k++)
                payload_multi_positions[n][k] = scan_number_in(s, 0, PAYLOAD_RACK_CODE_MAX);
        return;
    }
    if (id == PYLON_TAG_ID) {
        // Choosing a pylon clears its button and sets it to carry no weapon.
        pylon_current = &pylons[scan_number_in(s, 1, PYLON_COUNT) - 1];
        pylon_current->button = nullptr;
        pylon_current->weapon = PAYLOAD_NONE;
        return;
    }
    if (pylon_current == nullptr) {
        fatal_error("%s: %s comes before :PylonId", PAYFILE_PATH, __LINE__, s.name, s.tag);
        return;
    }
    pylon &p = *pylon_current;
    switch (id) {
    case PYLON_TAG_WPNS_QTY:
        p.count = scan_number_in(s, 0, PAYLOAD_PER_PYLON_MAX);
        break;
    case PYLON_TAG_X:
        p.x = scan_number(s);
        break;
    case PYLON_TAG_Y:
        p.y = scan_number(s);
        break;
    case PYLON_TAG_MAX_WPNS: {
        const int32_t n = scan_number_in(s, 0, PAYLOAD_PER_PYLON_MAX);
        // Old pictures are freed and a zeroed array of n slots is made; picture_count keeps n even
        // when the allocation gives nullptr.
        if (p.pictures != nullptr)
            memory_free(p.pictures, PAYFILE_PATH, __LINE__);
        p.pictures = nullptr;
        p.picture_count = n;
        if (n > 0) {
            p.pictures = static_cast<ui_object **>(memory_alloc((uint32_t)(n * sizeof(ui_object *)), PAYFILE_PATH, __LINE__));
            if (p.pictures != nullptr)
                std::memset(p.pictures, 0, (size_t)n * sizeof(ui_object *));
        }
        break;
    }
    case PYLON_TAG_REFLECTION:
        p.mirror = scan_number_in(s, 0, PYLON_COUNT);
        break;
    case PYLON_TAG_WPN_SET:
        // One number per capacity entry, in weapon id order, each 0 to PAYLOAD_PER_PYLON_MAX.
        for (int32_t &c : p.capacity)
            c = scan_number_in(s, 0, PAYLOAD_PER_PYLON_MAX);
        break;
    case PYLON_TAG_WGT_LMT:
        // Weights and salvo sizes are read with no range check.
        p.weight_limit = scan_number(s);
        break;
    case PYLON_TAG_ACT_WGT:
        p.actual_weight = scan_number(s);
        break;
    case PYLON_TAG_SALVO_SIZE:
        p.salvo = scan_number(s);
        break;
    default:
        break;
    }
}

// ---- wpn.dat ----

enum : int32_t {
    // Each tag id is the index of its name in wpn_tags, so the enum and the table must keep one
    // order.
    WPN_TAG_COMMENT,
    WPN_TAG_ID,
    WPN_TAG_WEIGHT,
    WPN_TAG_DESCRIPTION,
    WPN_TAG_SHORT_DESC,
    WPN_TAG_SALVO_SIZE,
    WPN_TAG_END,
    WPN_TAG_FILE, // only as the first word
    WPN_TAG_COUNT
};
const char *const wpn_tags[WPN_TAG_COUNT] = {
    ":Comment", ":WpnId", ":WpnWeight", ":WpnDescription", ":WpnShortDesc", ":WpnSalvoSize", ":EndFile", ":WpnFile",
};

// The weapon the last :WpnId chose; the other tags need one chosen first.
wpn *wpn_current;
// The weapons the file has described so far: a second :WpnId of one weapon
// would silently replace the first's lines.
bool wpn_seen[PAYLOAD_NONE + 1];

void wpn_tag(scanner &s, int32_t id)
{
    if (id == WPN_TAG_ID) {
        const int32_t weapon = scan_number_in(s, 0, PAYLOAD_NONE);
        // The id is checked again so that an out-of-range one is never used as an index.
        if (weapon < 0 || weapon > PAYLOAD_NONE)
            return;
        if (wpn_seen[weapon]) {
            fatal_error("%s: :WpnId %d is given twice", PAYFILE_PATH, __LINE__, s.name, weapon);
            return;
        }
        wpn_seen[weapon] = true;
        wpn_current = &wpns[weapon];
        return;
    }
    if (wpn_current == nullptr) {
        fatal_error("%s: %s comes before :WpnId", PAYFILE_PATH, __LINE__, s.name, s.tag);
        return;
    }
    wpn &w = *wpn_current;
    switch (id) {
    case WPN_TAG_WEIGHT:
        w.weight = scan_number(s);
        break;
    case WPN_TAG_DESCRIPTION: {
        char *text = scan_text(s);
        if (text == nullptr)
            break;
        // The old lines are freed first, so a second :WpnDescription for one weapon replaces them.
        free_text(w.line1);
        free_text(w.line2);
        const size_t size = std::strlen(text);
        // A text of PAYLOAD_DESCRIPTION_LINE characters or more is split: line1 gets that many,
        // line2 the rest, empty when the text is exactly that long; a shorter text becomes line1
        // itself and line2 stays nullptr.
        if (size >= PAYLOAD_DESCRIPTION_LINE) {
            w.line1 = heap_copy(text, PAYLOAD_DESCRIPTION_LINE);
            w.line2 = heap_copy(text + PAYLOAD_DESCRIPTION_LINE, size - PAYLOAD_DESCRIPTION_LINE);
            free_text(text);
        } else {
            w.line1 = text;
        }
        break;
    }
    case WPN_TAG_SHORT_DESC:
        // The old short text is freed before the new one replaces it.
        free_text(w.short_text);
        w.short_text = scan_text(s);
        break;
    case WPN_TAG_SALVO_SIZE:
        w.salvo = scan_number(s);
        break;
    default:
        break;
    }
}
} // namespace

namespace {

// A pylon draws each weapon it carries in one of its picture slots: no
// capacity may exceed them.
void pylon_check_capacities(const char *name)
{
    // Runs only after the whole file is read, so :PylonWpnSet and :PylonMaxWpns may come in either
    // order; every weapon id below PAYLOAD_WEAPON_COUNT is checked on every pylon.
    for (int32_t i = 0; i < PYLON_COUNT; i++)
        for (int32_t w = 0; w < PAYLOAD_WEAPON_COUNT; w++)
            if (pylons[i].capacity[w] > pylons[i].picture_count)
                fatal_error("%s: pylon %d carries %d of weapon %d but has :PylonMaxWpns %d", PAYFILE_PATH, __LINE__,
                            short_name(name), i + 1, pylons[i].capacity[w], w, pylons[i].picture_count);
}

} // namespace

void pylon_load_from(const char *name)
{
    // Cleared so that tags before the first :PylonId are fatal on a second load as well.
    pylon_current = nullptr;
    payload_read(name, {"pylon", "pylon", pylon_tags, PYLON_TAG_COUNT, PYLON_TAG_FILE, PYLON_TAG_END, PYLON_TAG_COMMENT},
                 pylon_tag);
    pylon_check_capacities(name);
}

void wpn_load_from(const char *name)
{
    wpn_current = nullptr;
    // The seen marks are cleared so that a reload does not report each weapon as given twice.
    std::fill(std::begin(wpn_seen), std::end(wpn_seen), false);
    payload_read(name, {"weapon", "wpn", wpn_tags, WPN_TAG_COUNT, WPN_TAG_FILE, WPN_TAG_END, WPN_TAG_COMMENT}, wpn_tag);
}

void pylon_load()
{
    pylon_load_from("menuscrn\\pylon.dat");
}

void wpn_load()
{
    wpn_load_from("menuscrn\\wpn.dat");
}

void payload_tables_load()
{
    // The weapon and pylon type tables are set up first, then pylon.dat is read, then wpn.dat.
    winfo_init();
    pylon_types_init();
    pod_types_init();
    pylon_load();
    wpn_load();
}
