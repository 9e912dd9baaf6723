// The session-wide mail, auction and map-rule state.
#include "session/MailAuction.h"

MailAuctionState g_mailAuction;
MapRules g_mapRules;
