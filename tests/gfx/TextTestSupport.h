// Text test helpers: language settings restored after each test, and ink counting on surfaces.
#pragma once

#include "app/ClientInfo.h"
#include "gfx/DrawSurface.h"
#include "gfx/FontMgr.h"

#include <gtest/gtest.h>

#include <cstdint>

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_flag = g_languageFlag, m_lang = g_languageType, m_service = g_serviceType, m_codePage = g_codePage;
    g_languageFlag = 0, g_languageType = 0, g_serviceType = 0, g_codePage = 949;
  }
  void TearDown() override {
    g_languageFlag = m_flag, g_languageType = m_lang, g_serviceType = m_service, g_codePage = m_codePage;
    g_fontMgr.Clear();
  }

  // Pixels other than the background, and whether all of them are exactly ink.
  static int CountInk(const CDibSurface& s, uint32_t background, uint32_t ink, bool* onlyInk) {
    int count = 0;
    *onlyInk = true;
    for (int y = 0; y < s.GetHeight(); ++y)
      for (int x = 0; x < s.GetWidth(); ++x) {
        const uint32_t p = s.GetPixel(x, y);
        if (p == background) continue;
        ++count;
        if (p != ink) *onlyInk = false;
      }
    return count;
  }

  static bool SamePixels(const CDibSurface& a, const CDibSurface& b) {
    for (int y = 0; y < a.GetHeight(); ++y)
      for (int x = 0; x < a.GetWidth(); ++x)
        if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
  }

 private:
  uint8_t m_flag = 0;
  int m_lang = 0, m_service = 0, m_codePage = 0;
};
