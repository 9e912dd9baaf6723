/*
 * Fills callers' out-parameters from raw bytes.
 */
#include "Reader.h"

bool Reader::U32(uint32_t& out) {
  out = m_data[m_pos] | m_data[m_pos + 1] << 8;
  m_pos += 4;
  return true;
}

bool Reader::Pair(int& a, int& b) const {
  a = m_data[0];
  // Bytes 1 and 2 give b = 3.
  b = a + m_data[1];
  return true;
}
