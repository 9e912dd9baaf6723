// The world map over the whole screen: the maps of the party (or the player's own map) marked and named, the
// members of a mark listed under the pointer, a preview of any map under the pointer, and a switch that
// frames and names every map instead.
#pragma once

#include "session/Session.h"
#include "ui/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIWorldMapWnd : public UIFrameWnd {
 public:
  static constexpr int kViewButton = 153;
  static constexpr int kTitleHeight = 17;
  static constexpr int kPreviewSize = 130;

  // The maps on which people are shown, with their names in order.
  struct PartyMark {
    std::string mapName;
    MapPosRect rect;  // screen
    std::vector<std::string> names;
  };
  struct HoverMap {
    std::string name;
    MapPosRect rect;  // screen
  };

  ~UIWorldMapWnd() override = default;
  void OnCreate(int width, int height) override;
  void OnLBtnDown(int x, int y) override {}  // the map does not move
  void OnMouseMove(int x, int y) override;
  void OnDraw() override;
  intptr_t SendMsg(UIWindow* sender, int message, intptr_t val1, intptr_t val2, intptr_t val3,
                   intptr_t val4) override;
  // The pictures and translucent boxes are drawn on the screen under the surface's frames and texts.
  bool IsDirectDraw(UIBoxRect* box) override { return true; }
  void DirectDraw() override;

  const std::vector<PartyMark>& GetPartyMarks() const { return m_partyMarks; }
  const PartyMark* GetHoverMark() const {
    return m_hoverMark >= 0 ? &m_partyMarks[size_t(m_hoverMark)] : nullptr;
  }
  const HoverMap* GetHoverMap() const { return m_hasHoverMap ? &m_hoverMap : nullptr; }
  const MapPosRect* GetPreviewRect() const { return m_hasPreviewRect ? &m_previewRect : nullptr; }
  const MapPosRect* GetMemberListRect() const { return m_hasListRect ? &m_listRect : nullptr; }
  bool GetShowAllNames() const { return m_showAllNames != 0; }
  // The colour (0xAARRGGBB) of the mark at a place in the list.
  static uint32_t MarkColor(size_t index);

 private:
  void BuildMarks();
  void AddMark(const std::string& mapName, const std::string& name);
  void DrawAllNames();
  void DrawMarks(const std::string& currentMap);
  void DrawMemberList(const PartyMark& mark);
  void DrawPreview();
  void Frame(const MapPosRect& r, uint32_t color);

  // Texture names: the texture manager may purge a texture between frames, so each drawing asks it again.
  std::string m_previewName;
  std::vector<PartyMark> m_partyMarks;
  int m_hoverMark = -1;
  bool m_hasHoverMap = false;
  HoverMap m_hoverMap;
  bool m_hasPreviewRect = false;
  MapPosRect m_previewRect;
  bool m_hasListRect = false;
  MapPosRect m_listRect;
  int m_showAllNames = 0;
};
