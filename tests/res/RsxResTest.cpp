// Models "rsx": header values by version, per-frame or shared texture vertices, markers and damaged files.
#include "ModelFixture.h"
#include "ModelWriter.h"
#include "res/RsxRes.h"

namespace {

namespace mw = modelwriter;

using RsxFixture = ModelFixture;

// Builds a two-node model in which each vertex tells its origin: x is the frame, y the vertex
// within it. A non-zero shared stores one set of texture vertices for all three frames instead of
// one set per frame.
mw::Rsx Sample(uint8_t minor, int32_t shared) {
  mw::Rsx m;
  m.minor = minor;
  m.headerFloat = 1.5f;
  m.headerVector = {1, 2, 3};
  m.headerInt = 9;
  m.headerBefore = 4;
  m.headerAfter = 6;
  m.frameCount = 3;
  m.textures = {"a.bmp", "b.bmp"};
  m.mainNode = "root";
  mw::RsxNode root;
  root.name = "root";
  root.textures = {1};
  root.vertexCount = 2;
  for (int f = 0; f < 3; ++f) {
    root.vertices.push_back({static_cast<float>(f), 0, 0});
    root.vertices.push_back({static_cast<float>(f), 1, 0});
  }
  root.texVertexCount = 1;
  root.shared = shared;
  for (int f = 0; f < (shared ? 1 : 3); ++f) root.texVertices.push_back({0xFF000000u + f, 0.5f, 0.25f * f});
  root.faces = {mw::Face{}};
  // Copied once root is filled, so leaf has the same textures, vertices and faces and differs only
  // in name and parent. It goes first in the file, so its parent can be linked only after root is
  // read.
  mw::RsxNode leaf = root;
  leaf.name = "leaf";
  leaf.parent = "root";
  m.nodes = {leaf, root};
  return m;
}

TEST_F(RsxFixture, HeaderValuesByVersionAndFrameData) {
  for (uint8_t minor : {1, 2, 3}) {
    for (int32_t shared : {0, 1}) {
      SCOPED_TRACE(std::to_string(minor) + " shared " + std::to_string(shared));
      const std::string name = "v" + std::to_string(minor) + std::to_string(shared) + ".rsx";
      Put("model/" + name, mw::WriteRsx(Sample(minor, shared)));
      CRsxRes* rsx = Get<CRsxRes>(name);
      ASSERT_NE(rsx, nullptr);
      EXPECT_EQ(rsx->m_frameCount, 3);
      // The float and the vector exist from minor version 2, the int only in 3; an older file must
      // leave them at zero although Sample sets them.
      EXPECT_EQ(rsx->m_headerFloat, minor >= 2 ? 1.5f : 0.0f);
      EXPECT_EQ(rsx->m_headerVector.z, minor >= 2 ? 3.0f : 0.0f);
      EXPECT_EQ(rsx->m_headerInt, minor == 3 ? 9 : 0);
      EXPECT_EQ(rsx->m_headerAfter, 6);
      ASSERT_EQ(rsx->m_nodes.size(), 2u);
      const CRsxNode& leaf = *rsx->m_nodes[0];
      EXPECT_STREQ(leaf.m_name, "leaf");
      EXPECT_EQ(leaf.m_parent, rsx->m_nodes[1].get());
      EXPECT_EQ(rsx->m_nodes[1]->m_children.size(), 1u);
      EXPECT_STREQ(leaf.m_textures[0]->GetName(), "b.bmp");
      EXPECT_EQ(leaf.m_vertices.size(), 6u);
      // Frames lie one after another, two vertices each, so vertex 1 of frame 2 is element 2 * 2 +
      // 1 = 5 of the six. Frame 3 is past the last and gives null.
      EXPECT_EQ(leaf.GetFrameVertices(2)[1].x, 2.0f);
      EXPECT_EQ(leaf.GetFrameVertices(2)[1].y, 1.0f);
      EXPECT_EQ(leaf.GetFrameVertices(3), nullptr);
      EXPECT_EQ(leaf.m_texVertices.size(), shared ? 1u : 3u);
      // With shared texture vertices frame 2 gets the single stored set, coloured for f = 0;
      // otherwise it gets its own, 0xFF000000 + 2.
      EXPECT_EQ(leaf.GetFrameTexVertices(2)->color, shared ? 0xFF000000u : 0xFF000002u);
      EXPECT_EQ(leaf.m_faces.size(), 1u);
    }
  }
}

TEST_F(RsxFixture, TheTextureTableIsMadeUpFrontAndNodeNamesKeepThirtyNineCharacters) {
  const std::string name(39, 'R');
  mw::Rsx m = Sample(2, 1);
  m.mainNode = name;
  m.nodes[1].name = name;    // root
  m.nodes[0].parent = name;  // leaf
  // The search can restart at the same place because an overwritten field no longer matches the
  // name plus its terminator. The main name, leaf's parent and root's name are all changed, so the
  // parent is found only if both sides are cut to 39 characters.
  std::string bytes = mw::WriteRsx(m);
  // A writer that fills the whole 40-byte field leaves no terminator.
  for (size_t at = bytes.find(name + '\0'); at != std::string::npos; at = bytes.find(name + '\0', at))
    bytes[at + name.size()] = 'X';
  Put("model/long.rsx", bytes);
  const size_t before = g_textureMgr.GetCount();
  CRsxRes* rsx = Get<CRsxRes>("long.rsx");
  ASSERT_NE(rsx, nullptr);
  // Both nodes use texture 1 only; texture 0 of the table is made all the same.
  EXPECT_EQ(g_textureMgr.GetCount(), before + 2);
  EXPECT_EQ(std::string(rsx->m_nodes[1]->m_name), name);
  EXPECT_EQ(rsx->m_nodes[0]->m_parent, rsx->m_nodes[1].get());
}

// A file that fails after a node took a texture unlocks it but leaves it to the others that draw it.
TEST_F(RsxFixture, ADamagedFileLeavesTheTexturesItTookToTheirOtherUsers) {
  CTexture* shared = g_textureMgr.GetTexture("b.bmp", false);
  const size_t before = g_textureMgr.GetCount();
  std::string bytes = mw::WriteRsx(Sample(3, 1));
  // Leaf comes first and is still whole, so b.bmp has already been taken by the time root fails.
  bytes.resize(bytes.size() - 4);  // the second node's end marker
  Put("model/cut.rsx", bytes);
  EXPECT_EQ(Get<CRsxRes>("cut.rsx"), nullptr);
  EXPECT_EQ(shared->GetLockCount(), 0);
  EXPECT_EQ(g_textureMgr.GetCount(), before + 1);  // a.bmp, made up front
  EXPECT_EQ(g_textureMgr.GetTexture("b.bmp", false), shared);
}

TEST_F(RsxFixture, WrongMarkersShowDataCorruptAndDamagedFilesFail) {
  for (bool end : {false, true}) {
    mw::Rsx m = Sample(3, 1);
    (end ? m.nodes[1].endMarker : m.nodes[1].startMarker) = 0x12345679;
    m_boxes.shown.clear();
    Put("model/marker.rsx", mw::WriteRsx(m));
    // Both passes reuse one file name; unloading keeps the manager from answering with anything it
    // still holds.
    CResMgr::GetInstance().UnloadAll();
    EXPECT_EQ(Get<CRsxRes>("marker.rsx"), nullptr);
    EXPECT_TRUE(Shown("data corrupt"));
  }
  // Each proper prefix must fail, and the same object is parsed again afterwards, so a failed
  // Parse must leave it usable.
  const std::string good = mw::WriteRsx(Sample(3, 0));
  CRsxRes rsx;
  for (size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_FALSE(rsx.Parse(reinterpret_cast<const uint8_t*>(good.data()), cut)) << cut;
  // A huge frame count with empty nodes allocates nothing for the frames.
  mw::Rsx empty = Sample(1, 1);
  empty.frameCount = 0x7FFFFFFF;
  for (auto& n : empty.nodes) {
    n.vertexCount = 0;
    n.vertices.clear();
  }
  const std::string bytes = mw::WriteRsx(empty);
  ASSERT_TRUE(rsx.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  // Frame 5 is below the frame count, but a node without vertices has nothing to point to, so null
  // is expected here too.
  EXPECT_EQ(rsx.m_nodes[0]->GetFrameVertices(5), nullptr);
  mw::Rsx negative = Sample(1, 1);
  negative.frameCount = -1;
  const std::string neg = mw::WriteRsx(negative);
  EXPECT_FALSE(rsx.Parse(reinterpret_cast<const uint8_t*>(neg.data()), neg.size()));
}

}  // namespace
