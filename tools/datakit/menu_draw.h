// Draws and writes the front end's pictures of one group of the layout:
// each screen with its buttons unlit and its labels, each button's picture
// lit, each area's picture, and the small pictures with their own sizes.
#pragma once
#include <string>
#include <vector>

#include "tools/datakit/menu_art.h"

namespace menu_draw {

void write_group(const std::string &cd_root, const std::string &group);

// The drawing of a small picture by its name in the layout.
menu_art::canvas sprite(int width, int height, const std::string &drawing);

// The panel of the in-flight help pages, and where each line of a page
// (flight_keys::help_lines) stands on it: in two columns when one does not
// hold them all, the key at (x, y), the action at (action_x, action_y) (the
// next row when it does not fit beside the key), ending at right at the
// most.
constexpr menu_art::rect HELP_PANEL = {20, 40, 619, 430};
struct help_place {
    int x, action_x, y, action_y, right;
};
std::vector<help_place> help_layout(int page);

} // namespace menu_draw
