// The front end's pictures under "menuscrn\": one writer per group of
// screens (the layout says which screens each group holds).
#include "tools/datakit/datakit.h"
#include "tools/datakit/menu_draw.h"

DATAKIT_WRITER(menu_front) { menu_draw::write_group(cd_root, "front"); }
DATAKIT_WRITER(menu_missions) { menu_draw::write_group(cd_root, "missions"); }
DATAKIT_WRITER(menu_prefs) { menu_draw::write_group(cd_root, "prefs"); }
DATAKIT_WRITER(menu_recog) { menu_draw::write_group(cd_root, "recog"); }
DATAKIT_WRITER(menu_logs) { menu_draw::write_group(cd_root, "logs"); }
DATAKIT_WRITER(menu_payload) { menu_draw::write_group(cd_root, "payload"); }
DATAKIT_WRITER(menu_twoplayer) { menu_draw::write_group(cd_root, "twoplayer"); }
DATAKIT_WRITER(menu_network) { menu_draw::write_group(cd_root, "network"); }
DATAKIT_WRITER(menu_helpview) { menu_draw::write_group(cd_root, "helpview"); }
