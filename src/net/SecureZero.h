// Clearing of buffers that held a secret, in a way the optimiser keeps.
#pragma once

#include <cstddef>

void SecureZero(void* data, size_t size);
