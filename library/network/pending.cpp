// Stand-ins for the network nodes, not built yet: neutral values only.
#include "library/network/netnode.h"

const char *net_node_text(int32_t)
{
    return nullptr;
}
