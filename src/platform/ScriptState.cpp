// Script interpreter state: a sandboxed Lua state that loads files from one folder only and bounds each call.
#include "platform/ScriptState.h"

#include "platform/AsciiCase.h"
#include "platform/HostPath.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat {

namespace {

constexpr int kHookStep = 1000;
constexpr const char* kLoadedKey = "qel.loaded";

ScriptState* StateOf(lua_State* L) {
  void* ud = nullptr;
  lua_getallocf(L, &ud);
  return static_cast<ScriptState*>(ud);
}

void* Allocate(void* ud, void* ptr, size_t oldSize, size_t newSize) {
  auto* state = static_cast<ScriptState*>(ud);
  if (newSize == 0) {
    std::free(ptr);
    state->m_memoryUsed -= ptr ? oldSize : 0;
    return nullptr;
  }
  const size_t used = state->m_memoryUsed - (ptr ? oldSize : 0);
  if (used + newSize > ScriptState::kMemoryLimit) return nullptr;
  void* grown = std::realloc(ptr, newSize);
  if (grown) state->m_memoryUsed = used + newSize;
  return grown;
}

// Ends a call that has run past its bound. From then on the hook fires on
// every instruction, so a script that catches the error with pcall is ended
// at its next instruction outside the protected call.
void CountHook(lua_State* L, lua_Debug*) {
  ScriptState* state = StateOf(L);
  state->m_instructionCount += kHookStep;
  if (state->m_instructionCount <= state->m_instructionLimit) return;
  lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);
  luaL_error(L, "script ran too long (more than %d instructions)",
             static_cast<int>(state->m_instructionLimit));
}

// Resolves argument 1 as a file inside the root into out; false (with the
// reason pushed) when it is not. No C++ object that owns memory may be alive
// when a Lua error unwinds, so the path is copied into a plain buffer.
bool ResolveArg(lua_State* L, char (&out)[PATH_MAX], bool mustExist = true) {
  const char* name = luaL_checkstring(L, 1);
  {
    const std::string host = StateOf(L)->ResolveInside(name, mustExist);
    const size_t length = host.size() < PATH_MAX ? host.size() : 0;
    std::memcpy(out, host.data(), length);
    out[length] = 0;
  }
  if (out[0]) return true;
  lua_pushfstring(L, "%s: outside the script folder or missing", name);
  return false;
}

// Pushes the host path of argument 1 (a file that may be yet to be made) or
// raises an error.
void PushResolved(lua_State* L) {
  char host[PATH_MAX];
  if (!ResolveArg(L, host, false)) lua_error(L);
  lua_pushstring(L, host);
}

// Compiled chunks can break the interpreter's memory safety: only source
// text is loaded, from files and strings alike.
constexpr size_t kMaxScriptBytes = 16u << 20;

bool IsCompiledChunk(const char* data, size_t size) { return size > 0 && data[0] == LUA_SIGNATURE[0]; }

// Loads source text as a chunk; on failure the message is pushed instead.
int LoadText(lua_State* L, const char* data, size_t size, const char* chunkName) {
  if (IsCompiledChunk(data, size)) {
    lua_pushfstring(L, "%s: compiled chunks are not loaded", chunkName);
    return LUA_ERRSYNTAX;
  }
  return luaL_loadbuffer(L, data, size, chunkName);
}

// luaL_loadfile for source text only: the file is read whole (a first line
// starting with '#' is skipped, keeping its line break). The buffer is plain
// memory freed before any call that may raise a Lua error, which would jump
// past a C++ destructor.
int LoadTextFile(lua_State* L, const char* hostPath) {
  char* text = nullptr;
  size_t size = 0;
  bool read = false;
  if (FILE* file = std::fopen(hostPath, "rb")) {
    struct stat st;
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<uint64_t>(st.st_size) <= kMaxScriptBytes) {
      size = static_cast<size_t>(st.st_size);
      text = static_cast<char*>(std::malloc(size + 1));
      read = text && std::fread(text, 1, size, file) == size;
    }
    std::fclose(file);
  }
  if (!read) {
    std::free(text);
    lua_pushfstring(L, "cannot read %s", hostPath);
    return LUA_ERRFILE;
  }
  size_t start = 0;
  if (size > 0 && text[0] == '#') {
    while (start < size && text[start] != '\n') ++start;
  }
  char chunkName[PATH_MAX + 2];
  std::snprintf(chunkName, sizeof chunkName, "@%s", hostPath);
  if (IsCompiledChunk(text + start, size - start)) {
    std::free(text);
    lua_pushfstring(L, "%s: compiled chunks are not loaded", hostPath);
    return LUA_ERRSYNTAX;
  }
  const int status = luaL_loadbuffer(L, text + start, size - start, chunkName);
  std::free(text);
  return status;
}

int SafeLoadString(lua_State* L) {
  size_t size = 0;
  const char* text = luaL_checklstring(L, 1, &size);
  const char* name = luaL_optstring(L, 2, text);
  if (LoadText(L, text, size, name) == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

// load(reader): the pieces are gathered first, then loaded as text.
int SafeLoad(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  const char* name = luaL_optstring(L, 2, "=(load)");
  lua_settop(L, 2);
  lua_pushliteral(L, "");  // 3: the text so far
  for (;;) {
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      break;
    }
    if (!lua_isstring(L, -1)) return luaL_error(L, "reader function must return a string");
    if (lua_objlen(L, -1) == 0) {
      lua_pop(L, 1);
      break;
    }
    lua_concat(L, 2);
  }
  size_t size = 0;
  const char* text = lua_tolstring(L, 3, &size);
  if (LoadText(L, text, size, name) == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int SafeLoadFile(lua_State* L) {
  char host[PATH_MAX];
  if (!ResolveArg(L, host)) {
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
  }
  if (LoadTextFile(L, host) == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

// Loads argument 1 as a chunk or raises its error; the chunk on the stack top.
void LoadOrRaise(lua_State* L) {
  char host[PATH_MAX];
  if (!ResolveArg(L, host)) lua_error(L);
  if (LoadTextFile(L, host) != 0) lua_error(L);
}

int SafeDoFile(lua_State* L) {
  const int base = lua_gettop(L);
  LoadOrRaise(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - base - 1;
}

// The loader of the old interpreter generation: require takes a file name,
// with or without ".lua", and runs each file once.
int SafeRequire(lua_State* L) {
  luaL_checkstring(L, 1);
  lua_settop(L, 1);
  lua_getfield(L, LUA_REGISTRYINDEX, kLoadedKey);  // 2: files run so far
  lua_pushvalue(L, 1);
  lua_gettable(L, 2);
  if (lua_toboolean(L, -1)) return 1;
  lua_pop(L, 1);
  lua_pushvalue(L, 1);  // 3: the name as given, the key
  char probe[PATH_MAX];
  if (!ResolveArg(L, probe)) {
    lua_pop(L, 1);
    lua_pushfstring(L, "%s.lua", lua_tostring(L, 3));
    lua_replace(L, 1);
  }
  LoadOrRaise(L);
  lua_call(L, 0, 1);  // 4: what the file returned
  if (lua_isnil(L, 4)) {
    lua_pop(L, 1);
    lua_pushboolean(L, 1);
  }
  lua_pushvalue(L, 3);
  lua_pushvalue(L, 4);
  lua_settable(L, 2);
  return 1;
}

// io.open, io.lines, io.input and io.output: a file name argument must lie
// inside the root; it reaches the library function (upvalue 1) as host path.
int GuardedIo(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING) {
    PushResolved(L);
    lua_replace(L, 1);
  }
  const int count = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, count, LUA_MULTRET);
  return lua_gettop(L);
}

struct Binding {
  ScriptFunction fn;
  void* context;
};

int Trampoline(lua_State* L) {
  auto* binding = static_cast<Binding*>(lua_touserdata(L, lua_upvalueindex(1)));
  ScriptCall call(L);
  binding->fn(binding->context, call);
  if (call.BadArgument()) return luaL_error(L, "%s", call.BadArgument());
  return call.ResultCount();
}

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name) {
  lua_pushcfunction(L, open);
  lua_pushstring(L, name);
  lua_call(L, 1, 0);
}

bool IsInside(const std::string& path, const std::string& root) {
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

}  // namespace

int ScriptCall::ArgCount() const { return lua_gettop(static_cast<lua_State*>(m_state)); }

double ScriptCall::Number(int index) {
  auto* L = static_cast<lua_State*>(m_state);
  if (lua_isnumber(L, index)) return lua_tonumber(L, index);
  if (!m_badArgument) m_badArgument = "bad argument (number expected)";
  return 0;
}

std::string_view ScriptCall::Text(int index) {
  auto* L = static_cast<lua_State*>(m_state);
  size_t length = 0;
  const char* text = lua_isstring(L, index) ? lua_tolstring(L, index, &length) : nullptr;
  if (text) return {text, length};
  if (!m_badArgument) m_badArgument = "bad argument (string expected)";
  return {};
}

void ScriptCall::PushNumber(double value) {
  auto* L = static_cast<lua_State*>(m_state);
  lua_checkstack(L, 1);
  lua_pushnumber(L, value);
  ++m_results;
}

void ScriptCall::PushNumberTable(const double* values, size_t count) {
  auto* L = static_cast<lua_State*>(m_state);
  lua_checkstack(L, 3);
  lua_createtable(L, count < INT_MAX ? static_cast<int>(count) : 0, 0);
  for (size_t i = 0; i < count; ++i) {
    lua_pushnumber(L, values[i]);
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  ++m_results;
}

bool ScriptState::Open(std::string_view rootFolder, uint32_t instructionLimit) {
  Close();
  m_instructionLimit = instructionLimit;
  m_rootProgram.assign(rootFolder);
  for (char& c : m_rootProgram) c = c == '\\' ? '/' : c;
  while (!m_rootProgram.empty() && m_rootProgram.back() == '/') m_rootProgram.pop_back();
  char real[PATH_MAX];
  const std::string rootHost = HostPath(m_rootProgram);
  m_rootHost = realpath(rootHost.c_str(), real) ? real : "";
  m_memoryUsed = 0;
  m_lua = lua_newstate(Allocate, this);
  if (!m_lua) return false;
  lua_State* L = m_lua;
  OpenLibrary(L, luaopen_base, "");
  OpenLibrary(L, luaopen_io, LUA_IOLIBNAME);
  OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
  OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
  lua_register(L, "loadfile", SafeLoadFile);
  lua_register(L, "dofile", SafeDoFile);
  lua_register(L, "require", SafeRequire);
  lua_register(L, "loadstring", SafeLoadString);
  lua_register(L, "load", SafeLoad);
  lua_newtable(L);
  lua_setfield(L, LUA_REGISTRYINDEX, kLoadedKey);
  lua_getglobal(L, LUA_IOLIBNAME);
  lua_pushnil(L);
  lua_setfield(L, -2, "popen");
  for (const char* name : {"open", "lines", "input", "output"}) {
    lua_getfield(L, -1, name);
    lua_pushcclosure(L, GuardedIo, 1);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
  lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookStep);
  return true;
}

void ScriptState::Close() {
  if (m_lua) lua_close(m_lua);
  m_lua = nullptr;
}

void ScriptState::Register(const char* name, ScriptFunction fn, void* context) {
  if (!m_lua) return;
  auto* binding = static_cast<Binding*>(lua_newuserdata(m_lua, sizeof(Binding)));
  binding->fn = fn;
  binding->context = context;
  lua_pushcclosure(m_lua, Trampoline, 1);
  lua_setglobal(m_lua, name);
}

std::string ScriptState::ResolveInside(std::string_view programPath, bool mustExist) const {
  if (m_rootHost.empty() || programPath.empty() || programPath.find('\0') != std::string_view::npos)
    return {};
  std::string path(programPath);
  for (char& c : path) c = c == '\\' ? '/' : c;
  if (path[0] == '/' || path.find(':') != std::string::npos) return {};
  while (path.compare(0, 2, "./") == 0) path.erase(0, 2);
  // No component may climb: the folder test below would catch it too, but
  // only after the file system was asked.
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return {};
    start = end + 1;
  }
  if (path.size() <= m_rootProgram.size() || path[m_rootProgram.size()] != '/' ||
      AsciiLowerCopy(std::string_view(path).substr(0, m_rootProgram.size())) !=
          AsciiLowerCopy(m_rootProgram)) {
    return {};
  }
  const std::string host = HostPath(path);
  char real[PATH_MAX];
  if (realpath(host.c_str(), real)) return IsInside(real, m_rootHost) ? std::string(real) : std::string();
  // A file yet to be made: its folder must exist inside the root.
  if (mustExist) return {};
  const size_t slash = host.rfind('/');
  if (slash == std::string::npos) return {};
  if (!realpath(host.substr(0, slash).c_str(), real)) return {};
  std::string folder = real;
  if (folder != m_rootHost && !IsInside(folder, m_rootHost)) return {};
  return folder + host.substr(slash);
}

bool ScriptState::Protected(int arguments, std::string* error) {
  m_instructionCount = 0;
  lua_sethook(m_lua, CountHook, LUA_MASKCOUNT, kHookStep);
  if (lua_pcall(m_lua, arguments, 0, 0) == 0) return true;
  const char* text = lua_tostring(m_lua, -1);
  if (error) *error = text ? text : "(error object is not a string)";
  lua_pop(m_lua, 1);
  return false;
}

bool ScriptState::RunFile(std::string_view programPath, std::string* error) {
  if (!m_lua) return false;
  const std::string host = ResolveInside(programPath);
  if (host.empty()) {
    if (error) *error = "cannot open " + std::string(programPath) + ": outside the script folder or missing";
    return false;
  }
  if (LoadTextFile(m_lua, host.c_str()) != 0) {
    const char* text = lua_tostring(m_lua, -1);
    if (error) *error = text ? text : "cannot load " + std::string(programPath);
    lua_pop(m_lua, 1);
    return false;
  }
  return Protected(0, error);
}

bool ScriptState::CallGlobal(const char* name, double argument, std::string* error) {
  if (!m_lua) return false;
  lua_getglobal(m_lua, name);
  lua_pushnumber(m_lua, argument);
  return Protected(1, error);
}

}  // namespace plat
