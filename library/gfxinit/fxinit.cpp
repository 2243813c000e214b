#include "library/gfxinit/fxinit.h"

tex_slot_record tex_slot[TEX_SLOT_COUNT];
