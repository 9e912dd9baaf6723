// Model descriptions "rma": keywords, action records, repeated actions, syntax errors and refused numbers.
#include "ModelFixture.h"
#include "ModelWriter.h"
#include "platform/CodePage.h"
#include "res/RmaRes.h"

namespace {

namespace mw = modelwriter;

using RmaFixture = ModelFixture;

// The load path differs from the stored one in case and slash, so the round trip also checks that
// the manager finds a resource regardless of both.
TEST_F(RmaFixture, ReadsWhatTheWriterWrites) {
  mw::Rma d;
  d.models = {"body.rsx", "wing.rsx"};
  mw::RmaAction a;
  // The number is the slot in m_actions, not a running count: writing only action 1 makes a list
  // of two, with slot 0 filled with the defaults -1 and 4.
  a.number = 1;
  a.third = 7;
  a.first = 2;
  a.second = 3;
  a.frames = {0, 2, 4};
  a.model = 1;
  d.actions = {a};
  d.interiorZoom = 1.25f;
  d.shadowZoom = 0.5f;
  d.interiorOffsetX = -3;
  d.interiorOffsetY = 8;
  d.interiorFrames[0] = 5;
  d.interiorFrames[1] = 6;
  Put("model/desc.rma", mw::WriteRma(d));
  CRmaRes* rma = Get<CRmaRes>("Model\\DESC.rma");
  ASSERT_NE(rma, nullptr);
  EXPECT_EQ(rma->m_modelNames, (std::vector<std::string>{"body.rsx", "wing.rsx"}));
  ASSERT_EQ(rma->m_actions.size(), 2u);
  EXPECT_EQ(rma->m_actions[0].first, -1);
  EXPECT_EQ(rma->m_actions[0].third, 4);
  EXPECT_EQ(rma->m_actions[1].first, 2);
  EXPECT_EQ(rma->m_actions[1].second, 3);
  EXPECT_EQ(rma->m_actions[1].third, 7);
  EXPECT_EQ(rma->m_actions[1].frames, (std::vector<int32_t>{0, 2, 4}));
  EXPECT_EQ(rma->m_actionModels, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(rma->m_interiorZoom, 1.25f);
  EXPECT_EQ(rma->m_shadowZoom, 0.5f);
  EXPECT_EQ(rma->m_interiorOffsetX, -3);
  EXPECT_EQ(rma->m_interiorFrames[1], 6);
  EXPECT_TRUE(m_boxes.shown.empty());
}

TEST_F(RmaFixture, ActionRecordsRepeatsAndErrors) {
  CRmaRes rma;
  // The numbers stand in the order slot, third, first, second, so this line gives slot 3 the
  // values first 1, second 2 and third 7. Slots 0 to 2 are created as fillers.
  rma.Parse("#action 3 7 1 2\n");
  ASSERT_EQ(rma.m_actions.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rma.m_actions[static_cast<size_t>(i)].first, -1);
    EXPECT_EQ(rma.m_actions[static_cast<size_t>(i)].second, -1);
    EXPECT_EQ(rma.m_actions[static_cast<size_t>(i)].third, 4);
  }
  EXPECT_EQ(rma.m_actions[3].first, 1);
  EXPECT_EQ(rma.m_actions[3].second, 2);
  EXPECT_EQ(rma.m_actions[3].third, 7);
  EXPECT_TRUE(rma.m_actions[3].frames.empty());
  EXPECT_EQ(rma.m_actionModels[3], -1);  // before any model line
  EXPECT_TRUE(m_boxes.shown.empty());

  // A repeat overwrites after its box; frames stay when the repeat has none.
  rma.Parse("#action 0 1 1 1 9 9\n#action 0 2 2 2\n// comment\n\n#bogus\n");
  EXPECT_EQ(rma.m_actions[0].first, 2);
  EXPECT_EQ(rma.m_actions[0].frames, (std::vector<int32_t>{9, 9}));
  EXPECT_TRUE(Shown(plat::Cp949("중복되는 액션이 있음")));
  EXPECT_TRUE(Shown("Syntax Error in Rma"));

  // Too few tokens read as 0 after the tokenizer's boxes.
  m_boxes.shown.clear();
  // A fresh object, so no earlier frames or names can mask the zeros. A missing name still adds an
  // entry, an empty one.
  CRmaRes shortLine;
  shortLine.Parse("#interiorframes 4\n#rsxname\n");
  EXPECT_EQ(shortLine.m_interiorFrames[0], 4);
  EXPECT_EQ(shortLine.m_interiorFrames[1], 0);
  EXPECT_EQ(shortLine.m_modelNames, std::vector<std::string>{""});
  EXPECT_TRUE(Shown("Error in CTokenizer :: operator []"));
}

// A file of many repeated actions and unknown lines says each fault once, not once per line.
TEST_F(RmaFixture, ManyFaultyLinesShowEachBoxOnce) {
  std::string text;
  // The first #action 2 is new, so this text holds eleven repeats and twelve unknown keywords. The
  // keywords differ from line to line, yet they share one box.
  for (int i = 0; i < 12; ++i) text += "#action 2 1 1 1\n#bogus" + std::to_string(i) + "\n";
  CRmaRes rma;
  m_boxes.shown.clear();
  rma.Parse(text);
  ASSERT_EQ(m_boxes.shown.size(), 2u);
  EXPECT_TRUE(Shown(plat::Cp949("중복되는 액션이 있음")));
  EXPECT_TRUE(Shown("Syntax Error in Rma"));
}

TEST_F(RmaFixture, NegativeAndHugeActionNumbersAreRefused) {
  CRmaRes rma;
  // -1 has no slot, 2147483647 would need a list one longer than int32_t can count, and
  // 99999999999 does not fit 32 bits. None may grow the list, so its size of one comes from the
  // last line alone.
  rma.Parse("#action -1 1 1 1\n#action 2147483647 1 1 1\n#action 99999999999 1 1 1\n#action x 5 5 5\n");
  // "x" reads as 0.
  ASSERT_EQ(rma.m_actions.size(), 1u);
  EXPECT_EQ(rma.m_actions[0].first, 5);
}

}  // namespace
