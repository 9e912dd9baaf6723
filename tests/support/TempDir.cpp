// A temporary folder for one test, removed with everything in it afterwards.
#include "support/TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// Creates a uniquely named folder under the system's temporary path, reads and writes files below
// it by relative path, and switches the working folder for a scope.
TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "qeltest-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  m_path = made ? made : tmpl;
}

TempDir::~TempDir() {
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(m_path, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  fs::path p = fs::path(m_path) / relative;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  // The unnamed stream closes at this statement's end, so the bytes are flushed before the path is
  // returned.
  std::ofstream(p, std::ios::binary) << bytes;
  return p.string();
}

std::string TempDir::Read(const std::string& relative) const {
  std::ifstream in(fs::path(m_path) / relative, std::ios::binary);
  std::stringstream ss;
  // A missing file reads as an empty string, just like an empty one.
  ss << in.rdbuf();
  return ss.str();
}

ScopedChdir::ScopedChdir(const std::string& path) : m_old(fs::current_path().string()) {
  std::error_code ec;
  fs::current_path(path, ec);
}

ScopedChdir::~ScopedChdir() {
  std::error_code ec;
  fs::current_path(m_old, ec);
}
