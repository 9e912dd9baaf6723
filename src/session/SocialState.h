// The party rules, switches and family record the zone server reports, beside the session's party and
// friend lists: what the party, guild, PvP and family packets keep and the windows read.
#pragma once

#include <cstdint>

struct SocialState {
  // The party's rules as the server reported them (experience shared: 0 each his own, 1 equally, 2 the
  // change was refused; item pick-up shared; items shared).
  int32_t m_partyExpShare = 0, m_partyItemPickupShare = 0, m_partyItemShare = 0;
  // When the player became first in the PvP rank (ms; 0 while not first): the time-attack timer and banner
  // count from it.
  uint32_t m_rank1Time = 0;
  // The family record: the two ids (the names are the session's m_packet021fTexts) and the date as year,
  // month, day of week, day, hour, minute, second, ms (month 0: no date).
  uint32_t m_familyIds[2] = {};
  int16_t m_familyDate[8] = {};

  // Back to a character's start.
  void Reset() { *this = SocialState(); }
};

extern SocialState g_socialState;
