// A reader whose out-parameters are filled in another file, as a file reader's are.
#pragma once

#include <cstdint>

class Reader {
 public:
  explicit Reader(const uint8_t* data) : m_data(data) {}
  bool U32(uint32_t& out);
  bool Pair(int& a, int& b) const;

 private:
  const uint8_t* m_data;
  int m_pos = 0;
};
