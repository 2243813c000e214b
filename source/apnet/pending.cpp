// Stand-ins for multiplayer, not built yet: neutral values only.
#include "source/apnet/apnet.h"
#include "source/apnet/apser.h"
#include "source/apnet/links.h"

int32_t game_mode;
int32_t connection_type;
int32_t control_mode;
int32_t net_active;
int32_t net_self_index = -1;
net_player net_player_table[NET_PLAYERS_MAX];

void net_send_crash()
{
}

void net_send_flag_state(int32_t)
{
}

void apser_set_packet_value(int32_t)
{
}

uint8_t link_game;
int32_t net_spectator;
int32_t outside_view_close_zoom;

void links_send_mission_end()
{
}

void net_send_leave()
{
}

void links_respawn_user()
{
}

void msgline_add(const char *)
{
}

int32_t net_type;
int32_t link_player_number;
// No carrier check has failed.
int32_t link_frontend_carrier = 1;

void links_frontend_event(int32_t, input_event *) {}
void radio_load_messages() {}
