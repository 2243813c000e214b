// Stand-ins for multiplayer, not built yet: neutral values only.
#include "source/apnet/apnet.h"

int32_t game_mode;
int32_t net_active;
int32_t net_self_index = -1;
net_player net_player_table[NET_PLAYERS_MAX];
