// Where every front-end picture goes: one table of the screens and their
// buttons, with the rectangles the front end's screens are built with.
// The menu writers draw from it, and a test checks it against the screens
// the game builds.
#pragma once
#include <string>
#include <vector>

#include "tools/datakit/menu_art.h"

namespace menu_layout {

using menu_art::rect;

enum class item_kind {
    button, // a picture of its own (the lit button), drawn unlit on the screen
    area,   // a picture of its own drawn whole (a panel with its own controls)
    panel,  // drawn on the screen only: where a text or a list sits
    label,  // drawn on the screen only: a word beside a control
    sprite  // a small picture of its own with a given size, not on the screen
};

struct item {
    item_kind kind;
    std::string file;  // under "menuscrn\" ("" for panels and labels)
    rect place;        // on the screen, inclusive; sprites: 0, 0, width - 1, height - 1
    std::string label; // the button's word, the label's text, the sprite's drawing
    std::string area;  // an area item's file this item is drawn into ("" the screen)
};

struct screen {
    std::string file; // the 640 x 480 picture ("" for a group of sprites only)
    std::string title;
    std::vector<item> items;
    int width = 640, height = 480;
};

// The screens of each writer: "front" (main menus, exit, help pages,
// awards and the unseen screens), "missions" (mission select in its five
// dresses), "prefs", "recog", "logs", "payload", "twoplayer", "network",
// "helpview".
const std::vector<screen> &group(const std::string &name);
const std::vector<std::string> &group_names();

// The button rectangle of a picture on any screen of any group, or null.
const item *find_button(const std::string &file);
// The group whose writer writes a button's lit picture: the first (by name)
// that has the button on a screen; the others only draw it unlit on theirs.
const std::string &button_group(const std::string &file);

// The payload screen's store pictures, in weapon id order: the picture,
// its place on the screen (top-left corner), its size and its label.
struct payload_store {
    const char *file;
    int x, y, width, height;
    const char *label;
};
const std::vector<payload_store> &payload_stores();

// The bottom row's places (Help, Prefs, Log, Recog, Back, Quit).
extern const rect bottom_places[6];

} // namespace menu_layout
