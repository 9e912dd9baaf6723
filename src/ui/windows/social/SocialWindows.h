// The chat and social windows made by window id.
#pragma once

class UIWindow;

// A new window of the class of the id, for the ids of the chat, whisper, menu, option, command and emotion
// windows, the party and friends window, the friend options, the guild pages and the guild reason dialogs;
// null for any other id.
UIWindow* MakeSocialWindow(int windowId);
