// Draws and writes the front end's pictures of one group of the layout:
// each screen with its buttons unlit and its labels, each button's picture
// lit, each area's picture, and the small pictures with their own sizes.
#pragma once
#include <string>

#include "tools/datakit/menu_art.h"

namespace menu_draw {

void write_group(const std::string &cd_root, const std::string &group);

// The drawing of a small picture by its name in the layout.
menu_art::canvas sprite(int width, int height, const std::string &drawing);

} // namespace menu_draw
