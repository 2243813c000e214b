// The IPX transport.
#pragma once
#include <cstdint>

// Returns its argument and does nothing else: the empty network start-up
// hook (library start-up, network start-up and lobby entry call it).
int32_t ipx_noop(int32_t value);
