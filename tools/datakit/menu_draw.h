// Draws and writes the front end's pictures of one group of the layout:
// each screen with its buttons unlit and its labels, each button's picture
// lit, each area's picture, and the small pictures with their own sizes.
#pragma once
#include <string>
#include <vector>

#include "tools/datakit/menu_art.h"

namespace menu_draw {

void write_group(const std::string &cd_root, const std::string &group);

// A row of an in-flight help page as its picture places it: the key and
// what it does, their left edges and the letters' top.
struct help_row {
    int key_x, action_x, y;
    std::string key, action;
};
// The rows of help page 0-3 on the page's panel, in the order of the
// flight's key table.
std::vector<help_row> help_rows(int page, const menu_art::rect &panel);

// The drawing of a small picture by its name in the layout.
menu_art::canvas sprite(int width, int height, const std::string &drawing);

} // namespace menu_draw
