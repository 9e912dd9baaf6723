// A scratch data folder for fuzz targets that load their input's files the way the program does: through the
// resource manager, from "data\" below the working folder.
#pragma once

#include "platform/HostPath.h"
#include "res/File.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class FuzzDataFolder {
 public:
  // Makes the folder (removed at exit). Inputs run inside it, so the fuzzer's artifacts, written when an
  // input fails, would go there too: they are sent to the folder the fuzzer was started in (or the one a
  // relative prefix names from there) instead, and corpus folders and input files named relative to it are
  // found from there too. Call from LLVMFuzzerInitialize with its arguments.
  void Init(int* argc, char*** argv) {
    std::error_code ec;
    m_home = std::filesystem::current_path(ec).string();
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "qel-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    m_folder = pattern;
    s_removeAtExit = m_folder;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(s_removeAtExit, ignored);
    });
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    bool prefixed = false;
    for (int i = 0; i < *argc; ++i) {
      std::string arg = (*argv)[i];
      for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
        const std::string_view f(flag);
        if (arg.compare(0, f.size(), f) != 0) continue;
        prefixed = true;
        const std::string value = arg.substr(f.size());
        if (!value.empty() && value[0] != '/') arg = std::string(f) + m_home + "/" + value;
      }
      if (i > 0 && !arg.empty() && arg[0] != '-' && arg[0] != '/') arg = m_home + "/" + arg;
      args.push_back(arg);
    }
    if (!prefixed) args.push_back("-artifact_prefix=" + m_home + "/");
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(args.size());
    *argv = pointers.data();
  }

  // The working folder is the scratch folder while one of these lives.
  class Inside {
   public:
    explicit Inside(const FuzzDataFolder& folder) : m_back(folder.m_home) {
      if (chdir(folder.m_folder.c_str()) != 0) std::abort();
    }
    ~Inside() {
      if (chdir(m_back.c_str()) != 0) std::abort();
    }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

   private:
    std::string m_back;
  };

  // Writes a file under its program name below "data\" (code-page bytes, backslashes), making its folders.
  // Call while Inside.
  static void Write(std::string_view name, std::string_view bytes) {
    const std::string path = MakeDataPath(name);
    const size_t slash = path.rfind('\\');
    if (slash != std::string::npos) plat::MakeHostFolders(path.substr(0, slash));
    FILE* f = std::fopen(plat::HostPath(path).c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

 private:
  static inline std::string s_removeAtExit;
  std::string m_home;
  std::string m_folder;
};

// The parts of an input that holds several files one after the other, each ended by the separator (the last
// one may go without). Separate parts let the fuzzer change one file without moving the others.
inline std::vector<std::string_view> SplitParts(const uint8_t* data, size_t size,
                                                std::string_view separator) {
  std::vector<std::string_view> parts;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const size_t end = rest.find(separator);
    if (end == std::string_view::npos) {
      parts.push_back(rest);
      break;
    }
    parts.push_back(rest.substr(0, end));
    rest.remove_prefix(end + separator.size());
  }
  return parts;
}
