// Clearing of buffers that held a secret, in a way the optimiser keeps.
#include "net/SecureZero.h"

#include <cstring>

void SecureZero(void* data, size_t size) {
  if (!data || !size) return;
  std::memset(data, 0, size);
  // The barrier tells the compiler the zeroed bytes may still be read.
  __asm__ __volatile__("" : : "r"(data) : "memory");
}
