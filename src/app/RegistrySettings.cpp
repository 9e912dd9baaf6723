// Video and sound settings read from the settings store at start-up.
// (Stand-in with the start values; the reader replaces it.)
#include "app/RegistrySettings.h"

RegistrySettings g_registry;

int LoadRegistrySettings() { return 1; }
