// The process's scheduling priority: lower while the window is inactive, normal again when active.
#pragma once

namespace plat {

// How the priority is lowered: the nice value of every thread of the
// process, where the resource limit lets it come back; else the nice value
// of the session's scheduling group; else not at all.
enum class PriorityMechanism { None, ThreadNice, GroupNice };

// Background runs the process at the lowest priority; false gives it its
// normal priority back. Where no mechanism could return to normal, the
// priority is left alone and that is said once. False when nothing changed.
bool SetBackgroundPriority(bool background);

PriorityMechanism GetPriorityMechanism();
// The nice value the mechanism in use reads back (0 without one).
int GetPriorityNice();

}  // namespace plat
