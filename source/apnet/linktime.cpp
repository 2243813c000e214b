// The link's time-outs as the frame loop sets them: the short one once a
// link game's first frames have passed, the long one again as it ends.
#include "library/system/secure.h"
#include "source/apnet/links.h"

void link_short_timeout() { serial_timeout_short(); }

void link_long_timeout() { serial_timeout_long(); }
