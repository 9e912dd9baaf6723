// The lists the command-list window shows: switch commands, action commands, window names and their hot keys.
#include "session/ChatCommandLists.h"

#include "app/ClientInfo.h"
#include "platform/CodePage.h"

#include <iterator>
#include <string>

namespace {

// Constant tables and the getters that hand them out. A getter stores the row count through its
// reference argument and returns a pointer to static storage, so the caller frees nothing. Window
// names and their hot keys sit in separate tables joined only by position: row i of one belongs to
// row i of the other. For one service type the names come from a second table, converted to a
// single-byte code page on first use.
constexpr ChatListEntry kOptionCommands[] = {
    {"/battlemode", 134}, {"/notrade", 135},    {"/noshift", 105},  {"/noctrl", 108}, {"/skillfail", 112},
    {"/notalkmsg", 113},  {"/notalkmsg2", 147}, {"/showname", 107}, {"/fog", 60},     {"/aura", 106},
    {"/window", 140},     {"/miss", 53},        {"/set1", 114},     {"/set2", 137},   {"/q1", 119},
    {"/q2", 120},         {"/q3", 121},         {"/effect", 8},     {"/bgm", 7},      {"/sound", 11},
    {"/tip", 42},         {"/loginout", 164},   {"/shopping", 166}};

constexpr ChatListEntry kCommonCommands[] = {
    {"/urfufum", 151},  {"/hi", 150},       {"/blacksmith", 145}, {"/alchemist", 146}, {"/help", 14},
    {"/who", 6},        {"/sit", 22},       {"/stand", 21},       {"/q", 24},          {"/leave", 27},
    {"/where", 9},      {"/memo", 43},      {"/chat", 23},        {"/savechat", 51},   {"/doridori", 109},
    {"/bangbang", 111}, {"/bingbing", 110}, {"/ex", 15},          {"/inall", 17},      {"/exall", 16},
    {"/pvpinfo", 141}};

// The value is the character code of the letter in the same row of kShortcutNames: "Chat" has 67,
// which is 'C', and row 0 there is "Alt + C". A row added, removed or moved here needs the same
// change in kWindowNamesPt and kShortcutNames.
constexpr ChatListEntry kWindowNames[] = {
    {"Chat", 67},         {"Status", 65},       {"DetailLevel", 68}, {"Option", 79},      {"Items", 69},
    {"Merchant", 87},     {"Skill", 83},        {"Equipment", 81},   {"BasicInfo", 86},   {"Guild", 71},
    {"PartySetting", 80}, {"FriendOption", 73}, {"Messenger", 90},   {"WhisperList", 72}, {"Emotion", 77},
    {"EmotionList", 76},  {"PetInfo", 74}};

// The Brazilian service's names (UTF-8 here, its code page at run time).
constexpr ChatListEntry kWindowNamesPt[] = {
    {"Sala de Chat", 67}, {"Atributos", 65}, {"Detalhes", 68},    {"Configuração", 79},
    {"Inventário", 69},   {"Carrinho", 87},  {"Habilidades", 83}, {"Equipamentos", 81},
    {"Inf. Básicas", 86}, {"Clã ", 71},      {"Conf. Grupo", 80}, {"Conf. Contatos", 73},
    {"Grupo", 90},        {"Contatos", 72},  {"Atalhos", 77},     {"Lista Emoticons", 76},
    {"Bicho de Est.", 74}};

constexpr const char* kShortcutNames[] = {"Alt + C", "Alt + A", "Alt + D", "Alt + O", "Alt + E", "Alt + W",
                                          "Alt + S", "Alt + Q", "Alt + V", "Alt + G", "Alt + P", "Alt + I",
                                          "Alt + Z", "Alt + H", "Alt + M", "Alt + L", "Alt + J"};

// The Brazilian names in the service's single-byte code page, made once.
const ChatListEntry* WindowNamesPt() {
  static ChatListEntry table[std::size(kWindowNamesPt)];
  // Owns the converted bytes that table points to; both are static so the pointers outlive the
  // call.
  static std::string texts[std::size(kWindowNamesPt)];
  static bool made = false;
  if (!made) {
    for (size_t i = 0; i < std::size(kWindowNamesPt); ++i) {
      texts[i] = plat::FromUtf8(kWindowNamesPt[i].text, 1252);
      // c_str() points into texts[i], so that string must already be in its final place and not
      // change afterwards.
      table[i] = {texts[i].c_str(), kWindowNamesPt[i].value};
    }
    made = true;
  }
  return table;
}

}  // namespace

const ChatListEntry* GetOptionCommandList(size_t& count) {
  count = std::size(kOptionCommands);
  return kOptionCommands;
}

const ChatListEntry* GetCommonCommandList(size_t& count) {
  count = std::size(kCommonCommands);
  return kCommonCommands;
}

const ChatListEntry* GetWindowNameList(size_t& count) {
  // This count serves both name tables, so they must keep the same number of rows, now 17 each.
  count = std::size(kWindowNames);
  return g_serviceType == 12 ? WindowNamesPt() : kWindowNames;
}

const char* const* GetShortcutNameList(size_t& count) {
  count = std::size(kShortcutNames);
  return kShortcutNames;
}
