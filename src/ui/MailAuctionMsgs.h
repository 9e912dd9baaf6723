// The private window messages of the mail and auction windows that the zone packets send them.
#pragma once

enum MailAuctionWndMsg : int {
  UM_MAIL_COMPOSE = 103,        // mail window: start a mail (value 1: the recipient's name or null)
  UM_MAIL_DETACH = 104,         // mail window: the attachment is dropped
  UM_MAIL_SHOW_LIST = 105,      // mail window: a new mailbox arrived; unless composing, page 1 of the list
  UM_MAIL_RESET_FORM = 106,     // mail window: the composition page is reset without clearing its texts
  UM_AUCTION_CLEAR_ITEM = 107,  // auction window: the item to register is emptied
  UM_MAIL_TAKE_REFUSED = 119,   // mail reading window (as UM_COMMAND's value): the attachment stays
};
