// Script interpreter state: a sandboxed Lua state that loads files from one folder only and bounds each call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct lua_State;

namespace plat {

// The arguments of one call from a script into the program and the results
// it returns. Reading a missing or mistyped argument marks the call bad; the
// script then gets an error once the host function has returned.
class ScriptCall {
 public:
  explicit ScriptCall(void* state) : m_state(state) {}
  int ArgCount() const;
  // The argument as a number (1-based); a bad call when it is none.
  double Number(int index);
  // The argument as text; a bad call when it is neither text nor a number.
  std::string_view Text(int index);
  void PushNumber(double value);
  // A table t[1..count] of numbers.
  void PushNumberTable(const double* values, size_t count);
  int ResultCount() const { return m_results; }
  const char* BadArgument() const { return m_badArgument; }

 private:
  void* m_state;
  int m_results = 0;
  const char* m_badArgument = nullptr;
};

// A program function a script may call; returns nothing, pushes its results.
using ScriptFunction = void (*)(void* context, ScriptCall& call);

class ScriptState {
 public:
  // Instructions one load or one call may run before it is ended with an error.
  static constexpr uint32_t kDefaultInstructionLimit = 4'000'000;
  // Memory one state may hold.
  static constexpr size_t kMemoryLimit = 64u << 20;

  ScriptState() = default;
  ~ScriptState() { Close(); }
  ScriptState(const ScriptState&) = delete;
  ScriptState& operator=(const ScriptState&) = delete;

  // A fresh state with the base, io, string and math libraries. Every file a
  // script names (the script itself, dofile, loadfile, require, io.open,
  // io.lines, io.input, io.output) must lie inside rootFolder, a program path
  // relative to the working folder: no "..", no absolute path, no link that
  // leads out. io.popen is not offered. False when no state can be made.
  bool Open(std::string_view rootFolder, uint32_t instructionLimit = kDefaultInstructionLimit);
  void Close();
  bool IsOpen() const { return m_lua != nullptr; }

  // Offers fn to scripts as the global name.
  void Register(const char* name, ScriptFunction fn, void* context);
  // Loads and runs a script file; false with the reason in error.
  bool RunFile(std::string_view programPath, std::string* error);
  // Calls the global function name with one number; false with the reason.
  bool CallGlobal(const char* name, double argument, std::string* error);

  // The host path of a program path when it lies inside the root folder
  // (and, with mustExist, names an existing file); empty otherwise.
  std::string ResolveInside(std::string_view programPath, bool mustExist = true) const;

  // Used by the interpreter's hooks and allocator.
  uint32_t m_instructionLimit = kDefaultInstructionLimit;
  uint32_t m_instructionCount = 0;
  size_t m_memoryUsed = 0;

 private:
  bool Protected(int arguments, std::string* error);

  lua_State* m_lua = nullptr;
  std::string m_rootHost;  // canonical host folder of the root
  std::string m_rootProgram;
};

}  // namespace plat
