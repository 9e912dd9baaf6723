// A temporary working folder with a "data" folder for table files, entered for the test's scope.
#pragma once

#include "support/TempDir.h"

#include <string>

class DataFolder {
 public:
  DataFolder() : m_chdir(m_dir.Path()) {}
  // Writes a file under "data/"; "\n" in the text stays as written.
  void Write(const std::string& name, const std::string& bytes) const { m_dir.Write("data/" + name, bytes); }
  const std::string& Path() const { return m_dir.Path(); }

 private:
  TempDir m_dir;
  ScopedChdir m_chdir;
};
