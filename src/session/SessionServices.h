// What the session calls on other subsystems, as hooks those subsystems set at start-up.
#pragma once

#include "app/MsgIds.h"

#include <cstdint>
#include <string>

// What the session reads of an actor of the game mode's world.
struct WorldActorInfo {
  uint32_t aid = 0;
  float pos[3] = {};
  uint32_t option = 0;
  int32_t screenX = 0, screenY = 0;  // where the actor was last drawn
  float sizeFactor = 1.0f;
  int32_t stateId = 0;    // the actor's state (6 seated)
  int32_t bodyState = 0;  // the first of its three state words
};

// Every hook may be null; the session then skips the call (or uses the
// built-in answer noted at the hook).
struct SessionServices {
  // Sends a window message to a window when it is open (window manager).
  void (*notifyWindow)(int windowId, int message) = nullptr;
  // Adds a chat line of a line kind in a COLORREF colour (0x00BBGGRR), as the
  // chat window takes it (window manager message 1).
  void (*addChatLine)(const char* text, uint32_t colorRef, int kind) = nullptr;
  // Shows a text in the game's own modal box (the window manager's ErrorMsg).
  void (*showModalMsg)(const char* text) = nullptr;
  // The pending whisper text of the window manager.
  void (*setWhisperText)(const char* text) = nullptr;
  // CMode::SendMsg of the current mode; 0 when no mode runs.
  int32_t (*sendModeMsg)(int32_t message, intptr_t a, intptr_t b, intptr_t c) = nullptr;
  // A character's name by character id (the game mode's throttled lookup);
  // empty while unknown or when no game mode runs.
  std::string (*lookupCharName)(uint32_t charId) = nullptr;
  // The message-string table; null gives the built-in Korean texts (the
  // client's one built-in table).
  const char* (*msgStr)(int id) = nullptr;
  // Scrambling of service type 0's description tables; null leaves texts as
  // they are.
  char* (*scrambleText)(char* text) = nullptr;
  // Whether the account id is in the configuration's administrator list.
  bool (*isAdminId)(uint32_t accountId) = nullptr;
  // Fills the message strings and the forbidden words (start-up and
  // language change).
  void (*initLocalizedTexts)() = nullptr;
  // Loads the nine embedded fonts (service type 0 only; the font manager).
  void (*loadEmbeddedFonts)() = nullptr;
  // The world's map flags the party check reads (null: no world, both 0).
  bool (*getWorldPartyFlags)(int& flagA, int& flagB) = nullptr;
  // Redraws every frame window once this frame (window manager).
  void (*invalidateFrameWnds)() = nullptr;
  // Whether the game mode runs (null: it does not).
  bool (*isGameModeRunning)() = nullptr;
  // Redraws one window with all its controls when it is open.
  void (*invalidateWindow)(int windowId) = nullptr;
  // The game mode's refresh of its overhead window.
  void (*notifyOverheadWnd)() = nullptr;
  // Has the open basic-info window apply its layout again (job level limits).
  void (*reapplyBasicInfoLayout)() = nullptr;
  // The game mode's character name of an account id (asks the server when
  // unknown); empty while unknown or when no game mode runs.
  std::string (*lookupName)(uint32_t accountId) = nullptr;
  // Finds the actor of an account id in the game mode's world (null or
  // false: no such actor).
  bool (*findActor)(uint32_t accountId, WorldActorInfo& out) = nullptr;
  // The local player of the game mode's world (null or false: no world).
  bool (*findLocalPlayer)(WorldActorInfo& out) = nullptr;
  // Fills the chat command table (the game mode's commands).
  void (*initChatCommandTable)() = nullptr;
  // The four map-type flags of the game mode's world (null or false: no
  // world).
  bool (*getWorldMapFlags)(uint32_t (&flags)[4]) = nullptr;
};

extern SessionServices g_sessionServices;

// The text of a message-string id through the hook, or the built-in text.
const char* SessionMsgStr(int id);
// Sends a window message through the hook when one is set.
void NotifySessionWindow(int windowId, int message);
