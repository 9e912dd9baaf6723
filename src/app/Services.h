// Connects the hooks through which the session reaches the other subsystems.
#pragma once

// Points the session's service hooks and option links at the shell's, the
// message strings', the skins' and the modes' own operations. Called once at
// start-up before the session is initialised.
void ConnectSessionServices();
// The part of it that lets the session's changes reach the open windows: redraws of the windows that show
// session data, single windows told of a change, and the basic info panel's layout.
void ConnectWindowRefreshes();
