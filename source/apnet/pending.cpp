// Stand-ins for multiplayer, not built yet: neutral values only.
#include "source/apnet/apnet.h"
#include "source/apnet/apser.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"

// The links: link state, the link and network per flight and per frame.
void multidr_update() {}

// The session's neighbours: the lobby, the two-player screen, the link
// games, the client/server games and the kill lists.
int32_t netlobby_options[NETLOBBY_OPTION_WORDS];
int32_t link_peer_number;
int32_t link_end_pending;
