// Network nodes and packet queues.
#pragma once
#include <cstdint>

// The node's name, or its node number as twelve hex digits; null for a node
// that is not in use.
const char *net_node_text(int32_t node);
