// The IPX transport.
#include "library/network/ipx.h"

int32_t ipx_noop(int32_t value)
{
    return value;
}
