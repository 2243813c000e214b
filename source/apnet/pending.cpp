// Stand-ins for multiplayer, not built yet: neutral values only.
#include "source/apnet/apnet.h"
#include "source/apnet/apser.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"

// The links: link state, the link and network per flight and per frame.
void multidr_update() {}

// The hand-over after a multiplayer flight.
void twoplayer_network_connect() {}
void twoplayer_connection_screen_show() {}
void twoplayer_connection_screen_ready() {}

// The session's neighbours: the lobby, the two-player screen, the link
// games, the client/server games and the kill lists.
int32_t netlobby_options[NETLOBBY_OPTION_WORDS];
int32_t twoplayer_screen_shown() { return 0; }
const char *twoplayer_message_current() { return nullptr; }
void twoplayer_message_add(const char *) {}
void twoplayer_start_from_peer(input_event *) {}
void netmenu_deliver(const char *, int32_t, input_event *) {}
int32_t link_peer_number;
int32_t link_end_pending;
