// Map tables: display names, lights, music, indoor maps, view points, fog, world map and map properties.
#include "app/ClientInfo.h"
#include "app/ErrorMsg.h"
#include "platform/Log.h"
#include "res/File.h"
#include "session/Session.h"
#include "session/SessionServices.h"
#include "session/TextRules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The pair tables and the indoor list are sorted and searched with this one order. A search with
// another order would miss entries.
bool ByteLess(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

// Maps of an instance carry three extra characters before their at sign.
std::string InstanceName(const char* name) {
  // The character right before the at sign stays: "0021@cata" becomes "1@cata". A name with fewer
  // than four characters before the sign is left alone, so a shortened name passes through
  // unchanged.
  std::string s = name ? name : "";
  size_t at = s.find('@');
  if (at != std::string::npos && at >= 4) s.erase(at - 4, 3);
  return s;
}

template <typename Pair>
const Pair* FindPair(const std::vector<Pair>& table, const char* name) {
  // lower_bound gives the first key not less than the name, which may be a different one, so
  // equality is tested too. The pointer leads into the table and dies when that is reloaded.
  auto it = std::lower_bound(table.begin(), table.end(), name,
                             [](const Pair& p, const char* key) { return ByteLess(p.first, key); });
  return it != table.end() && std::strcmp(it->first, name) == 0 ? &*it : nullptr;
}

// A corner of a world-map rectangle, in the map's design pixels: held this far either way, far past any
// screen, so that the sizes, centres and screen scalings the world map makes of two corners stay whole
// numbers.
constexpr int32_t kMaxMapPos = 1 << 20;
// 2000000 becomes 1048576, and -2000000 becomes -1048576.
int32_t HoldMapPos(int32_t v) { return std::clamp(v, -kMaxMapPos, kMaxMapPos); }

// Needs the table in the std::string order that LoadRecordTable sorts it into.
const MapParamRecord* FindRecord(const std::vector<MapParamRecord>& table, const std::string& name) {
  auto it = std::lower_bound(table.begin(), table.end(), name,
                             [](const MapParamRecord& r, const std::string& key) { return r.m_name < key; });
  return it != table.end() && it->m_name == name ? &*it : nullptr;
}

// Reads '#'-separated records of a name and count values, across lines.
bool LoadRecordTable(const char* fileName, size_t count, std::vector<MapParamRecord>& out) {
  // Cleared before the open, so a file that can't be opened leaves an empty table and not the old
  // one.
  out.clear();
  CFile file;
  if (!file.Open(fileName, 0)) return false;
  const char* bytes = reinterpret_cast<const char*>(file.GetBuffer());
  const size_t size = file.GetLength();
  size_t start = 0;
  MapParamRecord record;
  for (size_t i = 0; i < size; ++i) {
    char c = bytes[i];
    if (c == '\n' || c == '\r') {
      // Text after the last '#' of a line is dropped here, while a record already begun stays open
      // and goes on in the next line.
      start = i + 1;
    } else if (c == '#') {
      std::string field(bytes + start, i - start);
      start = i + 1;
      // An empty field leaves the name empty, so the next field is tried as the name. Once there
      // is a name, empty fields do count as values.
      if (record.m_name.empty()) {
        record.m_name = std::move(field);
      } else {
        record.m_values.push_back(std::move(field));
        if (record.m_values.size() == count) {
          out.push_back(std::move(record));
          // A moved-from record has unspecified contents; a fresh one makes sure the next field is
          // taken as a name.
          record = MapParamRecord();
        }
      }
    }
  }
  // A record short of its values at the end of the file has not been added. FindRecord relies on
  // this sort.
  std::sort(out.begin(), out.end(),
            [](const MapParamRecord& a, const MapParamRecord& b) { return a.m_name < b.m_name; });
  return true;
}

const std::vector<std::string>& EmptyValues(size_t count) {
  static const std::vector<std::string> nine(9), four(4);
  return count == 9 ? nine : four;
}

}  // namespace

// Rows are taken in twos, a map name and its text. The table keeps the row pointers and not
// copies, so the text must stay in memory as long as the table is used.
bool CSession::LoadMapNameTable() {
  m_mapNames.clear();
  if (m_mapNames.capacity() < 512) m_mapNames.reserve(512);
  TextTableRows rows;
  bool ok = m_textTableBuffers.LoadTextTable(rows, "mapNameTable.txt", 0);
  // A last row without a partner is dropped: 5 rows give 2 pairs.
  for (size_t i = 0; i + 1 < rows.size(); i += 2) m_mapNames.emplace_back(rows[i], rows[i + 1]);
  std::sort(m_mapNames.begin(), m_mapNames.end(),
            [](const auto& a, const auto& b) { return ByteLess(a.first, b.first); });
  return ok;
}

bool CSession::LoadMapObjLightTable() {
  m_mapObjLights.clear();
  if (m_mapObjLights.capacity() < 512) m_mapObjLights.reserve(512);
  TextTableRows rows;
  bool ok = m_textTableBuffers.LoadTextTable(rows, "mapObjLightTable.txt", 0);
  for (size_t i = 0; i + 1 < rows.size(); i += 2) {
    // Exactly "off" turns the lights off; any other text means on, as does a map missing from the
    // table.
    m_mapObjLights.emplace_back(rows[i], std::strcmp(rows[i + 1], "off") == 0 ? 0 : 1);
  }
  std::sort(m_mapObjLights.begin(), m_mapObjLights.end(),
            [](const auto& a, const auto& b) { return ByteLess(a.first, b.first); });
  return ok;
}

bool CSession::LoadMp3NameTable() {
  m_mapBgms.clear();
  if (m_mapBgms.capacity() < 512) m_mapBgms.reserve(512);
  TextTableRows rows;
  bool ok = m_textTableBuffers.LoadTextTable(rows, "mp3NameTable.txt", 0);
  for (size_t i = 0; i + 1 < rows.size(); i += 2) m_mapBgms.emplace_back(rows[i], rows[i + 1]);
  std::sort(m_mapBgms.begin(), m_mapBgms.end(),
            [](const auto& a, const auto& b) { return ByteLess(a.first, b.first); });
  return ok;
}

bool CSession::LoadIndoorRswTable() {
  TextTableRows rows;
  bool ok = m_textTableBuffers.LoadTextTable(rows, "indoorRswTable.txt", 0);
  m_indoorMaps.assign(rows.begin(), rows.end());
  // IsIndoorMap does a binary search with ByteLess, so the list must be in that order.
  std::sort(m_indoorMaps.begin(), m_indoorMaps.end(), ByteLess);
  return ok;
}

// The value counts here and in LoadFogParameterTable must agree with those the getters pass to
// EmptyValues.
bool CSession::LoadViewPointTable() { return LoadRecordTable("ViewPointTable.txt", 9, m_viewPoints); }
bool CSession::LoadFogParameterTable() { return LoadRecordTable("fogParameterTable.txt", 4, m_mapFogParams); }

// Text before an '@' is the group count; a record is six '#'-ended fields: group, map name, left,
// top, right and bottom. The count has to come before the records, since it sizes m_mapPosGroups
// and a record outside that range is skipped.
bool CSession::LoadMapPosTable() {
  m_mapPosGroups.clear();
  m_mapPosByName.clear();
  m_mapPosGroupRects.clear();
  CFile file;
  if (!file.Open("mapPosTable.txt", 0)) return false;
  const char* bytes = reinterpret_cast<const char*>(file.GetBuffer());
  const size_t size = file.GetLength();
  size_t start = 0;
  std::string groupText, name;
  std::vector<int32_t> values;
  int32_t group = 0;
  bool haveBounds = false;
  MapPosRect bounds;
  int line = 1;
  bool reported = false;
  // Just the first problem is logged, so a badly broken file gives one warning and not one per
  // record.
  auto report = [&](const char* why) {
    if (reported) return;
    reported = true;
    plat::LogWarning("mapPosTable.txt line %d: %s; record skipped", line, why);
  };
  for (size_t i = 0; i < size; ++i) {
    char c = bytes[i];
    if (c == '\n' || c == '\r') {
      // Counting '\n' alone makes "\r\n" one line.
      if (c == '\n') ++line;
      start = i + 1;
    } else if (c == '@') {
      if (m_mapPosGroupCount == -1) {
        int32_t n = ReadDecimal(std::string(bytes + start, i - start).c_str());
        // A group count beyond any real world map is a broken file.
        if (n < 0 || n > 4096) {
          report("group count out of range");
          // With a count of 0 no group is in range, so the records that follow are skipped.
          n = 0;
        }
        m_mapPosGroupCount = n;
        m_mapPosGroups.assign(static_cast<size_t>(n), {});
      }
    } else if (c == '#') {
      std::string field(bytes + start, i - start);
      start = i + 1;
      if (groupText.empty()) {
        groupText = field;
        int32_t g = ReadDecimal(groupText.c_str());
        if (g != group && haveBounds) {
          // The bounds gathered so far belong to the group being left, so they are stored before
          // group changes. With haveBounds off, the next rectangle starts new bounds instead of
          // widening the old.
          m_mapPosGroupRects[group] = bounds;
          haveBounds = false;
          group = g;
        }
      } else if (name.empty()) {
        name = std::move(field);
      } else {
        values.push_back(HoldMapPos(ReadDecimal(field.c_str())));
        if (values.size() == 4) {
          MapPosRect rect{values[0], values[1], values[2], values[3]};
          if (group >= 0 && static_cast<size_t>(group) < m_mapPosGroups.size()) {
            m_mapPosGroups[static_cast<size_t>(group)][name] = rect;
            // A map listed in two groups keeps the later rectangle here, while each group keeps
            // its own.
            m_mapPosByName[name] = rect;
            if (!haveBounds) {
              bounds = rect;
              haveBounds = true;
            } else {
              // Widens the bounds to hold both: 10,10,50,40 and 30,5,80,30 give 10,5,80,40.
              bounds.left = std::min(bounds.left, rect.left);
              bounds.top = std::min(bounds.top, rect.top);
              bounds.right = std::max(bounds.right, rect.right);
              bounds.bottom = std::max(bounds.bottom, rect.bottom);
            }
          } else {
            report("group outside the declared group count");
          }
          // Also done for a skipped record, or its fields would run into the next one.
          groupText.clear();
          name.clear();
          values.clear();
        }
      }
    }
  }
  // No change of group follows the last one, so its bounds are stored here.
  if (haveBounds) m_mapPosGroupRects[group] = bounds;
  return true;
}

// Numbers fill the table row by row in file order, and cells the file does not reach keep their
// values. If the file can't be opened, service type 0 gets an error message and keeps the table;
// other types get a cleared one.
void CSession::LoadMapInfoTable() {
  CFile file;
  if (!file.Open("MapInfoTable.scp", 0)) {
    if (g_serviceType == 0) {
      ErrorMsg("Load MapInfoTable Failed!");
    } else {
      ClearMapInfoTable();
    }
    return;
  }
  const char* p = reinterpret_cast<const char*>(file.GetBuffer());
  const size_t size = file.GetLength();
  size_t i = 0, count = 0;
  // The last byte of the file never starts a token.
  while (i + 1 < size && count < kMapInfoRows * kMapInfoColumns) {
    char c = p[i];
    if (c == '/') {
      if (p[i + 1] == '/') {
        while (i < size && p[i] != '\n') ++i;
        ++i;
      } else if (p[i + 1] == '*') {
        i += 2;
        while (i + 1 < size && !(p[i] == '*' && p[i + 1] == '/')) ++i;
        // After an unclosed comment i lies past the end, and the outer loop stops.
        i += 2;
      } else {
        ++i;
      }
    } else if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '\r') {
      // Takes "\r\n" in one step.
      i += 2;
    } else {
      char token[16];
      size_t n = 0;
      while (i < size && p[i] != ' ' && p[i] != '\t' && p[i] != '\r') {
        // At most 15 characters are kept, but the whole token is consumed, so its tail is not read
        // as another number.
        if (n < 15) token[n++] = p[i];
        ++i;
      }
      if (i < size && p[i] == '\r') i += 2;
      token[n] = 0;
      // The count gives the cell: number kMapInfoColumns, counted from 0, lands in row 1, column
      // 0. The outer loop's limit keeps the row in range.
      m_mapInfoTable[count / kMapInfoColumns][count % kMapInfoColumns] = ReadDecimal(token);
      ++count;
    }
  }
}

// Also makes this the row that GetMapInfoColumn reads. Columns beyond count keep their values, and
// a bad row or null values change nothing.
void CSession::SetMapInfoRow(int row, const int8_t* values, int count) {
  if (row < 0 || row >= kMapInfoRows || !values) return;
  if (count > kMapInfoColumns) count = kMapInfoColumns;
  for (int c = 0; c < count; ++c) m_mapInfoTable[row][c] = values[c];
  m_mapInfoRow = row;
}

void CSession::ClearMapInfoTable() {
  for (auto& row : m_mapInfoTable) std::fill(std::begin(row), std::end(row), 0);
}

// Instance maps share the name of their base entry; an unknown map gets message 187.
const char* CSession::GetMapDisplayName(const char* mapName) const {
  std::string key = InstanceName(mapName);
  const auto* found = FindPair(m_mapNames, key.c_str());
  return found ? found->second : SessionMsgStr(187);
}

// The name is looked up as given, without InstanceName. An unknown map counts as lit.
uint8_t CSession::IsMapObjLightOn(const char* mapName) const {
  const auto* found = FindPair(m_mapObjLights, mapName ? mapName : "");
  return found ? found->second : 1;
}

const char* CSession::GetMapBgm(const char* mapName) const {
  std::string key = InstanceName(mapName);
  const auto* found = FindPair(m_mapBgms, key.c_str());
  return found ? found->second : "bgm\\01.mp3";
}

bool CSession::IsIndoorMap(const char* mapName) const {
  std::string key = InstanceName(mapName);
  return std::binary_search(m_indoorMaps.begin(), m_indoorMaps.end(), key.c_str(), ByteLess);
}

// The result can be indexed up to 8 even when found is 0. A reference to a real record ends with
// the next load of the table.
const std::vector<std::string>& CSession::GetViewPoint(const char* mapName, int& found) const {
  const MapParamRecord* r = FindRecord(m_viewPoints, InstanceName(mapName));
  found = r ? 1 : 0;
  return r ? r->m_values : EmptyValues(9);
}

const std::vector<std::string>& CSession::GetFogParameter(const char* mapName, int& found) const {
  const MapParamRecord* r = FindRecord(m_mapFogParams, InstanceName(mapName));
  found = r ? 1 : 0;
  return r ? r->m_values : EmptyValues(4);
}

// The text lives in one static string, so the next call overwrites it; copy it if it is needed
// longer.
const char* CSession::GetRswName(const char* mapName) const {
  static std::string result;
  result = mapName ? mapName : "";
  if (result.size() > 4) result.replace(result.size() - 3, 3, "rsw");
  return result.c_str();
}

// Gives 0 for a bad column and also while no valid row is selected.
int32_t CSession::GetMapInfoColumn(int column) const {
  if (column < 0 || column >= kMapInfoColumns || m_mapInfoRow < 0 || m_mapInfoRow >= kMapInfoRows) return 0;
  return m_mapInfoTable[m_mapInfoRow][column];
}
