// Saved window rectangles: one record per kind of window, their defaults, validity rules and storage.
#pragma once

#include <cstdint>

// A saved rectangle and the extra values some windows keep with it.
struct UIWndInfo {
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t orgHeight = 0, curTab = 0, curRadio1 = 0, curRadio2 = 0, curRadio3 = 0, show = 0, radio = 0;
};

// Which record; the order of the load and save list, then the run-only records.
enum UIWndInfoId : int {
  WI_SAYDIALOG,
  WI_CHOOSE,
  WI_BASICINFO,
  WI_ITEM,
  WI_QUEST,
  WI_STATUS,
  WI_EQUIP,
  WI_OPTION,
  WI_SHORTENITEM,
  WI_SHORTCUT,
  WI_CHATROOM,
  WI_ITEMSTORE,
  WI_ITEMSHOP,
  WI_ITEMSELL,
  WI_ITEMPURCHASE,
  WI_MESSENGERGROUP,
  WI_EXCHANGEACCEPT,
  WI_SKILLLIST,
  WI_MERCHANTITEM,
  WI_MERCHANTMIRRORITEM,
  WI_MERCHANTSHOPMAKE,
  WI_MERCHANTITEMSHOP,
  WI_MERCHANTITEMMYSHOP,
  WI_MERCHANTITEMPURCHASE,
  WI_ITEMCOLLECTION,
  WI_COMBINEDCARDITEMCOLLECTION,
  WI_ITEMPARAMCHANGEDISPLAY,
  WI_PARTYSETTING,
  WI_DETAILLEVEL,
  WI_WHISPER,
  WI_FRIENDOPTION,
  WI_ITEMCOMPOSITION,
  WI_ITEMIDENTIFY,
  WI_SUBCHATST,
  WI_SUBCHATBT,
  WI_SAVED_COUNT,
  // Run only.
  WI_GUILD = WI_SAVED_COUNT,
  WI_CHATMACRO,
  WI_EMOTIONLIST,
  WI_PETINFO,
  WI_HOMUNINFO,
  WI_HOMUNSKILL,
  WI_MERCINFO,
  WI_MERCSKILL,
  WI_COUNT
};

// The registry prefix of a saved record ("ITEMWNDINFO"); null for run-only ones.
const char* WndInfoPrefix(int id);
// Fills the record with its default for the given screen size.
void WndInfoDefault(int id, UIWndInfo* info, int screenW, int screenH);
// Whether the record may be used as it is on the given screen.
bool WndInfoValid(int id, const UIWndInfo& info, int screenW, int screenH);
// A window's own handling of its record: default when invalid, then its rectangle.
void ApplyWndInfo(int id, UIWndInfo* info, int screenW, int screenH);
