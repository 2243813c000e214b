// The marker file by which the game recognises the CD root.
#include "tools/datakit/datakit.h"

DATAKIT_WRITER(write_cd_marker)
{
    datakit_write_text(cd_root, "z44.rop", "Z44 sample data\r\n");
}
