// Models "rsm": every version's layout, tracks, boxes, tree, face order, normals and damaged files.
#include "ModelFixture.h"
#include "ModelWriter.h"
#include "app/ErrorMsg.h"
#include "platform/CodePage.h"
#include "res/RsmRes.h"

#include <cmath>
#include <limits>

namespace {

namespace mw = modelwriter;

using RsmFixture = ModelFixture;

mw::Rsm Sample(uint8_t minor) {
  mw::Rsm m;
  m.minor = minor;
  m.animLength = 120;
  m.shadeType = 1;
  m.alpha = 128;
  m.textures = {"wall.bmp", "roof.bmp"};
  m.mainNode = "body";
  mw::RsmNode body = mw::MakeQuadNode("body", "", 10, 1);
  body.faces[0].texture = 0;
  body.textures = {0, 1};
  body.faces[1].smoothGroup = 3;
  body.faces[0].unused = 77;
  body.posKeys = {{0, 1, 2, 3}};
  body.rotKeys = {{0, 0, 0, 0, 1}, {10, 0, 0, 0.7071068f, 0.7071068f}};
  body.texVertices[1].color = 0;
  mw::RsmNode door = mw::MakeQuadNode("door", "body", 2, 0);
  door.textures = {1};
  door.posKeys = {{5, 4, 5, 6}, {6, 4, 5, 6}};
  m.mainPosKeys = {{1, 7, 8, 9}};
  m.nodes = {door, body};  // the child first: the tree is linked after reading
  mw::VolumeBox box;
  box.halfSize = {1, 2, 3};
  box.flag = 0;
  mw::VolumeBox flagged = box;
  flagged.flag = 1;
  m.boxes = {box, flagged};
  return m;
}

TEST_F(RsmFixture, ReadsEveryVersionsLayout) {
  for (uint8_t minor = 0; minor <= 5; ++minor) {
    SCOPED_TRACE(minor);
    const std::string name = "v" + std::to_string(minor) + ".rsm";
    Put("model/" + name, mw::WriteRsm(Sample(minor)));
    CRsmRes* rsm = Get<CRsmRes>("Model\\" + name);
    ASSERT_NE(rsm, nullptr);
    EXPECT_STREQ(rsm->GetName(), ("model\\" + name).c_str());
    EXPECT_EQ(rsm->m_animLength, 120);
    EXPECT_EQ(rsm->m_shadeType, 1);
    EXPECT_EQ(rsm->m_alpha, minor >= 4 ? 128 : 255);
    ASSERT_EQ(rsm->m_nodes.size(), 2u);
    CRsmNode* body = rsm->FindName("body");
    CRsmNode* door = rsm->FindName("door");
    ASSERT_TRUE(body && door);
    EXPECT_EQ(rsm->FindName("Body"), nullptr);
    EXPECT_EQ(body->m_alpha, rsm->m_alpha);
    EXPECT_EQ(door->m_parent, body);
    ASSERT_EQ(body->m_children.size(), 1u);
    EXPECT_EQ(body->m_children[0], door);
    ASSERT_EQ(body->m_textures.size(), 2u);
    EXPECT_STREQ(body->m_textures[1]->GetName(), "roof.bmp");
    EXPECT_EQ(body->m_textures[1]->GetLockCount(), 2);  // door and body
    EXPECT_EQ(body->m_mesh.texVertices[1].color, minor == 1 ? 0xFFFFFFFFu : 0u);
    EXPECT_EQ(body->m_mesh.faces[1].smoothGroup, minor == 1 ? 0 : 3);
    ASSERT_EQ(body->m_rotKeyTrack.GetKeys().size(), 2u);
    // Before 1.5 only the main node has position keys, read after the nodes.
    ASSERT_EQ(body->m_posKeyTrack.GetKeys().size(), 1u);
    EXPECT_EQ(body->m_posKeyTrack.GetKeys()[0].x, minor >= 5 ? 1.0f : 7.0f);
    EXPECT_EQ(door->m_posKeyTrack.GetKeys().size(), minor >= 5 ? 2u : 0u);
    const size_t boxes = minor >= 2 ? 2 : 0;
    ASSERT_EQ(rsm->m_volumeBoxes.size(), boxes);
    if (boxes) {
      EXPECT_EQ(rsm->m_volumeBoxes[0].halfSize.x, minor >= 3 ? 4.0f : 1.0f);
      EXPECT_EQ(rsm->m_volumeBoxes[0].halfSize.y, 2.0f);
      EXPECT_EQ(rsm->m_volumeBoxes[0].halfSize.z, minor >= 3 ? 6.0f : 3.0f);
      EXPECT_EQ(rsm->m_volumeBoxes[1].halfSize.x, 1.0f);
      EXPECT_EQ(rsm->m_volumeBoxes[1].flag, minor >= 3 ? 1 : 0);
    }
    CResMgr::GetInstance().UnloadAll();
  }
}

// Every 39-character name field of the image gets a 40th character in place of its terminator, one per
// field in file order, as a writer that fills the whole field leaves it.
std::string FillNameFields(std::string bytes, const std::string& name, const std::string& fortieth) {
  size_t at = 0;
  for (char c : fortieth) {
    at = bytes.find(name + '\0', at);
    if (at == std::string::npos) break;
    bytes[at + name.size()] = c;
    at += name.size() + 1;
  }
  return bytes;
}

TEST_F(RsmFixture, NodeNamesKeepThirtyNineCharacters) {
  const std::string name(39, 'B');
  mw::Rsm m = Sample(4);
  m.mainNode = name;
  m.nodes[1].name = name;    // body
  m.nodes[0].parent = name;  // door
  // The fields in file order: the main name, the door's parent, the body's name.
  Put("model/long.rsm", FillNameFields(mw::WriteRsm(m), name, "XYZ"));
  CRsmRes* rsm = Get<CRsmRes>("long.rsm");
  ASSERT_NE(rsm, nullptr);
  CRsmNode* body = rsm->FindName(name);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(rsm->FindName("door")->m_parent, body) << "the parent's name is cut the same way";
  EXPECT_EQ(body->m_posKeyTrack.GetKeys().size(), 1u) << "the main node is found by its cut name";
}

TEST_F(RsmFixture, TexturesAreGivenBackWhenTheModelIsUnloaded) {
  Put("model/a.rsm", mw::WriteRsm(Sample(5)));
  CRsmRes* rsm = Get<CRsmRes>("a.rsm");
  ASSERT_NE(rsm, nullptr);
  CTexture* roof = rsm->m_nodes[0]->m_textures[0];
  EXPECT_EQ(roof->GetLockCount(), 2);
  const size_t before = g_textureMgr.GetCount();
  CResMgr::GetInstance().UnloadAll();
  EXPECT_EQ(g_textureMgr.GetCount(), before - 2);
}

TEST_F(RsmFixture, OffsetMatrixFaceOrderAndNormals) {
  mw::Rsm m;
  m.textures = {"a.bmp", "b.bmp"};
  m.mainNode = "n";
  mw::RsmNode n = mw::MakeQuadNode("n", "", 1, 0);
  n.textures = {0, 1};
  // Scale x by 2 and move by (0, 5, 0).
  n.offset = {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0};
  // Two faces of group 0 share vertices 0 and 2; a third face of group 1
  // stands alone, turned the other way, with texture 0.
  n.faces[0].texture = 1;
  n.faces[1].texture = 1;
  mw::Face up;
  up.vertex[0] = 0;
  up.vertex[1] = 1;
  up.vertex[2] = 3;
  up.smoothGroup = 1;
  up.texture = 0;
  n.faces.push_back(up);
  m.nodes = {n};
  Put("model/n.rsm", mw::WriteRsm(m));
  CRsmRes* rsm = Get<CRsmRes>("n.rsm");
  ASSERT_NE(rsm, nullptr);
  const C3dMesh& mesh = rsm->m_nodes[0]->m_mesh;
  EXPECT_EQ(mesh.vertices[1].x, 2.0f);
  EXPECT_EQ(mesh.vertices[1].y, 5.0f);
  ASSERT_EQ(mesh.faces.size(), 3u);
  EXPECT_EQ(mesh.faces[0].texture, 0);
  EXPECT_EQ(mesh.faces[0].smoothGroup, 1);
  EXPECT_EQ(mesh.smoothGroups[0].size(), 2u);
  EXPECT_EQ(mesh.smoothGroups[1], std::vector<int32_t>{0});
  // Face normal (R - Q) x (R - P) of the flat faces points along -y or +y;
  // every corner of a face alone in its group gets the face normal.
  const vector3d fn = mesh.faceNormals[0];
  EXPECT_NEAR(std::fabs(fn.y), 1.0f, 1e-6f);
  for (const vector3d& c : mesh.faceVertexNormals[0]) {
    EXPECT_EQ(c.x, fn.x);
    EXPECT_EQ(c.y, fn.y);
  }
  // Both group-0 faces lie in one plane: the shared corners get the same
  // unit normal as each face.
  EXPECT_NEAR(mesh.faceVertexNormals[1][0].y, mesh.faceNormals[1].y, 1e-6f);
  EXPECT_NEAR(mesh.faceVertexNormals[2][0].y, mesh.faceNormals[2].y, 1e-6f);
}

TEST_F(RsmFixture, SharedVertexOfTwoTiltedFacesGetsTheNormalisedSum) {
  mw::Rsm m;
  m.textures = {"a.bmp"};
  mw::RsmNode n;
  n.name = "n";
  n.textures = {0};
  // Two faces folded along the z axis at vertex 0 and 1.
  n.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 1, 0}, {-1, 1, 0}};
  n.texVertices = {{}, {}, {}, {}};
  mw::Face a, b;
  a.vertex[0] = 0, a.vertex[1] = 1, a.vertex[2] = 2;
  b.vertex[0] = 1, b.vertex[1] = 0, b.vertex[2] = 3;
  a.texVertex[2] = b.texVertex[2] = 0;
  n.faces = {a, b};
  m.nodes = {n};
  Put("model/fold.rsm", mw::WriteRsm(m));
  CRsmRes* rsm = Get<CRsmRes>("fold.rsm");
  ASSERT_NE(rsm, nullptr);
  const C3dMesh& mesh = rsm->m_nodes[0]->m_mesh;
  const vector3d na = mesh.faceNormals[0], nb = mesh.faceNormals[1];
  vector3d sum{na.x + nb.x, na.y + nb.y, na.z + nb.z};
  const float len = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
  const vector3d shared = mesh.faceVertexNormals[0][0];
  EXPECT_NEAR(shared.x, sum.x / len, 1e-6f);
  EXPECT_NEAR(shared.y, sum.y / len, 1e-6f);
  // The unshared corner keeps its own face's normal.
  EXPECT_NEAR(mesh.faceVertexNormals[0][2].x, na.x, 1e-6f);
}

TEST_F(RsmFixture, WrongMagicAndVersionsShowTheirBoxes) {
  std::string bad = mw::WriteRsm(Sample(5));
  bad[0] = 'X';
  Put("model/magic.rsm", bad);
  EXPECT_EQ(Get<CRsmRes>("magic.rsm"), nullptr);
  EXPECT_TRUE(Shown(plat::Cp949("잘못된 포맷의 모델파일임.")));
  EXPECT_TRUE(Shown("ResourceError : Can't find file magic.rsm"));
  // The version box names no file: shown once in the run, not again when the models load again (a map
  // change) nor for another file.
  bool first = true;
  for (auto [major, minor] : {std::pair{2, 0}, std::pair{1, 6}}) {
    mw::Rsm m = Sample(5);
    m.major = static_cast<uint8_t>(major);
    m.minor = static_cast<uint8_t>(minor);
    m_boxes.shown.clear();
    Put("model/ver.rsm", mw::WriteRsm(m));
    CResMgr::GetInstance().UnloadAll();
    EXPECT_EQ(Get<CRsmRes>("ver.rsm"), nullptr);
    EXPECT_EQ(Shown(plat::Cp949("지원되지 않는 버젼입니다. 내용물이 깨져있을 수 있습니다")), first);
    first = false;
  }
}

TEST_F(RsmFixture, DamagedFilesFailWithOneBoxAndLeaveNothing) {
  const std::string good = mw::WriteRsm(Sample(5));
  CRsmRes rsm;
  for (size_t cut = 0; cut < good.size(); cut += 7) {
    EXPECT_FALSE(rsm.Parse(reinterpret_cast<const uint8_t*>(good.data()), cut)) << cut;
    EXPECT_TRUE(rsm.m_nodes.empty());
  }
  EXPECT_TRUE(m_boxes.shown.empty());  // the manager reports, the reader stays silent

  struct Case {
    const char* what;
    void (*spoil)(mw::Rsm&);
  } cases[] = {
      {"vertex index", [](mw::Rsm& m) { m.nodes[0].faces[0].vertex[2] = 4; }},
      {"texture vertex index", [](mw::Rsm& m) { m.nodes[0].faces[1].texVertex[0] = 9; }},
      {"face texture", [](mw::Rsm& m) { m.nodes[0].faces[0].texture = 1; }},
      {"texture name index",
       [](mw::Rsm& m) {
         m.nodes[1].textures = {0, 2};
       }},
      {"node count", [](mw::Rsm& m) { m.nodes.push_back(m.nodes[0]); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A name is reported once per run: each case has its own.
    const std::string name = "bad" + std::to_string(n++) + ".rsm";
    mw::Rsm m = Sample(5);
    c.spoil(m);
    std::string bytes = mw::WriteRsm(m);
    if (std::string(c.what) == "node count") bytes.resize(bytes.size() - 40);
    m_boxes.shown.clear();
    StartErrorMsgSession();  // a stay shows only a few files' boxes
    Put("model/" + name, bytes);
    EXPECT_EQ(Get<CRsmRes>(name), nullptr);
    EXPECT_EQ(BoxCount(), 1u);
  }
}

TEST_F(RsmFixture, ParentLoopsAndMissingParentsStayRoots) {
  mw::Rsm m;
  m.textures = {"a.bmp"};
  m.mainNode = "x";
  m.nodes = {mw::MakeQuadNode("a", "b", 1, 0), mw::MakeQuadNode("b", "a", 1, 0),
             mw::MakeQuadNode("c", "c", 1, 0), mw::MakeQuadNode("d", "nobody", 1, 0)};
  m.mainPosKeys = {{0, 1, 1, 1}};  // no node named x: the keys are read and dropped
  Put("model/loop.rsm", mw::WriteRsm([&] {
        mw::Rsm v = m;
        v.minor = 4;
        return v;
      }()));
  CRsmRes* rsm = Get<CRsmRes>("loop.rsm");
  ASSERT_NE(rsm, nullptr);
  EXPECT_EQ(rsm->FindName("a")->m_parent, rsm->FindName("b"));
  EXPECT_EQ(rsm->FindName("b")->m_parent, nullptr);
  EXPECT_EQ(rsm->FindName("c")->m_parent, nullptr);
  EXPECT_EQ(rsm->FindName("d")->m_parent, nullptr);
  for (const auto& n : rsm->m_nodes) EXPECT_TRUE(n->m_posKeyTrack.GetKeys().empty());
}

}  // namespace

TEST_F(RsmFixture, GeometryBeyondTheMapsReachIsHeldAsItIsRead) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  mw::Rsm m = Sample(5);
  mw::RsmNode& body = m.nodes[1];
  body.offset = {nan, 0, 0, 0, 1e30f, 0, 0, 0, -inf, 1e12f, nan, -inf};
  body.position = {inf, nan, -1e20f};
  body.rotAngle = nan;
  body.rotAxis = {inf, 0, 1};
  body.scale = {nan, -1e9f, 2};
  body.vertices[0] = {1e20f, nan, -inf};
  body.posKeys = {{0, nan, 1e30f, -inf}};  // a lost coordinate stays where it is
  body.rotKeys = {{0, nan, 0, 0, 1}, {5, 0, 1e30f, 0, 1}};
  Put("model/wild.rsm", mw::WriteRsm(m));
  CRsmRes* rsm = Get<CRsmRes>("model\\wild.rsm");
  ASSERT_NE(rsm, nullptr);
  const CRsmNode* node = rsm->FindName("body");
  ASSERT_NE(node, nullptr);
  const auto expectVec = [](const vector3d& v, float x, float y, float z) {
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
  };
  expectVec(node->m_position, 0, 0, -250000);
  EXPECT_EQ(node->m_rotAngle, 0.0f);
  expectVec(node->m_rotAxis, 0, 0, 1);
  expectVec(node->m_scale, 1, -1000, 2);
  for (const vector3d& v : node->m_mesh.vertices) {
    for (float c : {v.x, v.y, v.z}) {
      EXPECT_TRUE(std::isfinite(c));
      EXPECT_LE(std::fabs(c), 250000.0f);
    }
  }
  const auto& pos = node->m_posKeyTrack.GetKeys();
  ASSERT_EQ(pos.size(), 1u);
  EXPECT_EQ(pos[0].x, 0.0f);
  EXPECT_EQ(pos[0].y, 250000.0f);
  EXPECT_EQ(pos[0].z, 0.0f);
  const auto& rot = node->m_rotKeyTrack.GetKeys();
  ASSERT_EQ(rot.size(), 2u);
  EXPECT_EQ(rot[0].q.w, 1.0f);  // a lost component: no turn
  EXPECT_EQ(rot[0].q.x, 0.0f);
  EXPECT_EQ(rot[1].q.y, 1000.0f);
}
