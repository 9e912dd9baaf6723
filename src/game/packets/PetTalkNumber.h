// The talk number a zone server sends for an actor: an emotion below 50000, else a line of the pet talk
// table named by its pet class, hunger word and event, with or without the forms of address replaced.
#pragma once

#include <cstdint>

struct PetTalkNumber {
  static constexpr int32_t kFirst = 50000, kFirstAddressed = 90000;

  bool isEmotion = false;
  bool addressed = false;
  int32_t job = 0, hunger = 0, event = 0;

  // Digits of n = number - 50000 (or - 90000): units the hunger word, tens the event, then the pet class
  // as 1000 + hundreds + 10 x thousands + 100 x ten-thousands.
  static PetTalkNumber Decode(int32_t number) {
    PetTalkNumber t;
    if (number < kFirst) {
      t.isEmotion = true;
      return t;
    }
    t.addressed = number >= kFirstAddressed;
    const int32_t n = number - (t.addressed ? kFirstAddressed : kFirst);
    t.hunger = n % 10, t.event = (n / 10) % 10;
    t.job = 1000 + 100 * ((n / 10000) % 10) + 10 * ((n / 1000) % 10) + (n / 100) % 10;
    return t;
  }
};
