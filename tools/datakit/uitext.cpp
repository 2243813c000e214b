// The UI toolkit's demonstration text: "uidata\uidemo.txt", sections under
// headings that begin with "#", with DOS line ends (the reader drops the CR
// characters). The UI demonstration program shows its sections.
#include "tools/datakit/datakit.h"

namespace {

const char *const demo_lines[] = {
    "UI toolkit demonstration text.",
    "Lines before the first heading belong to no section.",
    "#WELCOME",
    "Welcome to the Z44 front-end toolkit. This text comes from a section of a text file and is "
    "broken into lines at the spaces that fit the width of its object.",
    "",
    "Press the button below: the lamp beside it turns from red to green.",
    "#WELCOME BACK",
    "A longer heading that begins with the key of the section above; it comes second, so the key finds the "
    "first one.",
    "#HELP",
    "Drag the window by any free part of it. The right button opens a menu on most objects.",
    "#END",
};

} // namespace

DATAKIT_WRITER(write_uitext)
{
    std::string text;
    for (const char *line : demo_lines) {
        text += line;
        text += "\r\n";
    }
    datakit_write_text(cd_root, "uidata\\uidemo.txt", text);
}
