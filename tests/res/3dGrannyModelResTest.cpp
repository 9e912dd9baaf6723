// Skeletal model resources: kinds from names, textures, mesh records, deforming, poses with the bank,
// bindings and screen boxes.
#include "GlbWriter.h"
#include "ModelFixture.h"
#include "app/ErrorMsg.h"
#include "gfx/Renderer.h"
#include "res/3dGrannyAnimBank.h"
#include "res/3dGrannyModelRes.h"

#include <cmath>
#include <string>

namespace {

namespace mw = modelwriter;

constexpr float kPi = 3.14159265f;

class GrannyFixture : public ModelFixture {
 protected:
  ~GrannyFixture() override { g_animBank.Clear(); }
  void PutModel(const std::string& name, const mw::Glb& g) { Put("model/3dmob/" + name, mw::WriteGlb(g)); }
};

// Two bones, a skinned body textured through its material, a rigid
// "hair_pivot" mesh on the second bone and a normal map that is no colour map.
mw::Glb Sample() {
  mw::Glb g = mw::MakeBoneChain(2, "b");
  mw::GlbTexture skin;
  skin.name = "skin.bmp";
  skin.width = 1;
  skin.height = 1;
  skin.pixels = {0x80102030};
  skin.alpha = false;
  mw::GlbTexture bump = skin;
  bump.name = "bump.bmp";
  g.textures = {skin, bump};
  g.materials = {{"body", 0, 1}};
  g.meshes[0].groups[0].material = 0;
  mw::GlbMesh hair;
  hair.name = "head_hair_pivot";
  hair.skinned = false;
  hair.bone = 1;
  for (int c = 0; c < 3; ++c) hair.vertices.push_back(mw::GlbVertex{{static_cast<float>(c), 0, 0}});
  hair.groups = {{-1, {0, 1, 2}}};
  g.meshes.push_back(hair);
  return g;
}

TEST_F(GrannyFixture, LoadsMeshesTexturesAndKindFromTheName) {
  PutModel("beast_12.gr2", Sample());
  auto* res = Get<C3dGrannyModelRes>("model\\3dmob\\Beast_12.gr2");
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->GetModelKind(), 12);
  EXPECT_STREQ(res->GetName(), "model\\3dmob\\beast_12.gr2");
  // The normal map is reported and gets no texture; the load goes on.
  EXPECT_TRUE(Shown("This sample only works with single-image : ColorMapTextureType textures"));
  ASSERT_EQ(res->GetTextureCount(), 2);
  ASSERT_NE(res->GetTexture(0), nullptr);
  EXPECT_EQ(res->GetTexture(1), nullptr);
  // Without alpha in the file the texel is opaque: 1555 of 0x102030.
  EXPECT_EQ(res->GetTexture(0)->GetTexel(0, 0), 0x8886u);
  ASSERT_EQ(res->GetMeshCount(), 2);
  EXPECT_EQ(res->GetTriangleCount(0), 4);
  EXPECT_EQ(res->GetRigidMeshData(0), nullptr);
  ASSERT_NE(res->GetRigidMeshData(1), nullptr);
  EXPECT_FLOAT_EQ(res->GetRigidMeshData(1)[2].position[1], 1.0f);  // model space at rest
  EXPECT_EQ(res->GetMaxDeformBytes(), 8u * 32u);
  EXPECT_EQ(res->m_boundRadius[1], 10.0f);

  for (auto [name, kind] :
       {std::pair{"x_12345.gr2", 1234}, std::pair{"y_3.gr2", 3}, std::pair{"z_.gr2", 0}}) {
    PutModel(name, Sample());
    auto* r = Get<C3dGrannyModelRes>(name);
    ASSERT_NE(r, nullptr) << name;
    EXPECT_EQ(r->GetModelKind(), kind) << name;
  }
  StartErrorMsgSession();  // the boxes above filled this stay's few
  m_boxes.shown.clear();
  PutModel("plain.gr2", Sample());
  EXPECT_EQ(Get<C3dGrannyModelRes>("plain.gr2"), nullptr);
  // Only the manager's report: the model itself fails silently.
  ASSERT_EQ(BoxCount(), 1u);
  EXPECT_TRUE(Shown("ResourceError"));
}

TEST_F(GrannyFixture, DeformsRigidAndSkinnedMeshes) {
  PutModel("part_2.gr2", Sample());
  auto* res = Get<C3dGrannyModelRes>("part_2.gr2");
  ASSERT_NE(res, nullptr);
  plat::SkelInstance& instance = *res->GetModelInstance();
  ASSERT_NE(res->UpdatePose(0, instance), nullptr);
  CTexture* texture = reinterpret_cast<CTexture*>(1);
  const uint16_t* indices = nullptr;
  int triangles = 0;
  C3dMatrix m;
  // No deform target yet: a skinned mesh cannot be given.
  EXPECT_EQ(res->DeformMesh(0, &texture, &indices, &triangles, &m, nullptr), nullptr);
  std::vector<plat::SkelPntVertex> target(res->GetMaxDeformBytes() / sizeof(plat::SkelPntVertex));
  res->SetDeformTarget(target.data(), res->GetMaxDeformBytes());
  const plat::SkelPntVertex* v = res->DeformMesh(0, &texture, &indices, &triangles, &m, nullptr);
  ASSERT_EQ(v, target.data());
  EXPECT_EQ(texture, res->GetTexture(0));
  EXPECT_EQ(triangles, 4);
  EXPECT_EQ(indices[5], 3);
  EXPECT_EQ(m.m11, 1.0f);
  EXPECT_NEAR(v[4].position[1], 1.0f, 1e-5f);  // at rest

  const plat::SkelPntVertex* rigid = res->DeformMesh(1, &texture, &indices, &triangles, &m, nullptr);
  EXPECT_EQ(rigid, res->GetRigidMeshData(1));
  EXPECT_EQ(texture, nullptr);  // the hair has no material
  EXPECT_NEAR(m.m41, 0.0f, 1e-5f);
  EXPECT_EQ(res->DeformMesh(2, &texture, &indices, &triangles, &m, nullptr), nullptr);
}

TEST_F(GrannyFixture, PlaysBankAnimationsAndReusesControls) {
  // Kind 3's move motion comes from the bone folder on first request.
  mw::Glb moves = mw::MakeBoneChain(2, "b");
  moves.meshes.clear();
  moves.animations = {mw::MakeSwing("move", 2, 1.0f, kPi)};
  Put("model/3dmob_bone/3_move.gr2", mw::WriteGlb(moves));
  PutModel("walker_3.gr2", Sample());
  auto* res = Get<C3dGrannyModelRes>("walker_3.gr2");
  ASSERT_NE(res, nullptr);
  plat::SkelInstance& instance = *res->GetModelInstance();
  EXPECT_EQ(res->PlayAnimation(2, instance, 0, 1), 0u);  // no attack file
  const plat::SkelControlId id = res->PlayAnimation(1, instance, 0, 1);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(g_animBank.GetFileCount(), 1u);
  // The second call with the control reactivates it and starts nothing new.
  EXPECT_EQ(res->PlayAnimation(1, instance, id, 1), id);
  EXPECT_EQ(instance.GetControlCount(), 1u);
  // Half-way every bone is turned half round z: bone 1's corner
  // (-0.5, 1, -0.5) goes to (-0.5, -1, -0.5).
  std::vector<plat::SkelPntVertex> target(8);
  res->SetDeformTarget(target.data(), 8 * sizeof(plat::SkelPntVertex));
  const plat::SkelWorldPose* pose = res->UpdatePose(0.5f, instance);
  ASSERT_NE(pose, nullptr);
  const plat::SkelPntVertex* v = res->DeformMesh(0, nullptr, nullptr, nullptr, nullptr, pose);
  ASSERT_NE(v, nullptr);
  EXPECT_NEAR(v[4].position[0], -0.5f, 1e-4f);
  EXPECT_NEAR(v[4].position[1], -1.0f, 1e-4f);
  // Once played through, the control is freed; its id starts a new one.
  res->UpdatePose(1.5f, instance);
  EXPECT_EQ(instance.GetControlCount(), 0u);
  const plat::SkelControlId again = res->PlayAnimation(1, instance, id, 0);
  EXPECT_NE(again, id);
  res->StopAnimation(instance, again);
  EXPECT_EQ(instance.GetControlCount(), 0u);
}

TEST_F(GrannyFixture, BindsMeshesToAnotherModelsSkeleton) {
  PutModel("body_4.gr2", mw::MakeBoneChain(3, "b"));
  mw::Glb cape = mw::MakeBoneChain(2, "b");
  PutModel("cape_4.gr2", cape);
  auto* body = Get<C3dGrannyModelRes>("body_4.gr2");
  auto* part = Get<C3dGrannyModelRes>("cape_4.gr2");
  ASSERT_TRUE(body && part);
  part->BindToSkeleton(*body);
  plat::SkelLocalPose local(body->GetModelInstance()->GetSkeleton().bones.size());
  plat::SkelWorldPose pose(local.bones.size());
  for (size_t i = 0; i < local.bones.size(); ++i)
    local.bones[i] = body->GetModelInstance()->GetSkeleton().bones[i].rest;
  local.bones[1].t[0] = 5;  // the body's second bone moves aside
  pose.Build(body->GetModelInstance()->GetSkeleton(), local);
  std::vector<plat::SkelPntVertex> target(8);
  part->SetDeformTarget(target.data(), 8 * sizeof(plat::SkelPntVertex));
  const plat::SkelPntVertex* v = part->DeformMesh(0, nullptr, nullptr, nullptr, nullptr, &pose);
  ASSERT_NE(v, nullptr);
  EXPECT_NEAR(v[4].position[0], 4.5f, 1e-5f);
  // A pose smaller than the bound skeleton cannot skin the mesh.
  plat::SkelWorldPose small(1);
  EXPECT_EQ(part->DeformMesh(0, nullptr, nullptr, nullptr, nullptr, &small), nullptr);
}

TEST_F(GrannyFixture, ManyTrianglesAreReportedAndDamagedFilesFail) {
  mw::Glb big = mw::MakeBoneChain(1, "b");
  big.meshes[0].groups[0].indices.clear();
  for (int t = 0; t < 10001; ++t)
    for (uint32_t k : {0u, 1u, 2u}) big.meshes[0].groups[0].indices.push_back(k);
  PutModel("big_1.gr2", big);
  EXPECT_NE(Get<C3dGrannyModelRes>("big_1.gr2"), nullptr);
  EXPECT_TRUE(Shown("too many vertex granny model!"));

  std::string bad = mw::WriteGlb(Sample());
  bad.resize(bad.size() / 2);
  m_boxes.shown.clear();
  Put("model/3dmob/bad_1.gr2", bad);
  EXPECT_EQ(Get<C3dGrannyModelRes>("bad_1.gr2"), nullptr);
  EXPECT_TRUE(Shown("Unable to load file .gr2 (C3dGrannyModelRes :: Load)"));
}

// A model's faults have their boxes once in the run, however many of its textures or meshes have them and
// however often the model is loaded again (its monsters come and go).
TEST_F(GrannyFixture, AModelsFaultsShowOnceHoweverOftenItIsLoaded) {
  mw::Glb g = Sample();
  for (int i = 0; i < 5; ++i) {
    g.textures.push_back(g.textures[1]);
    g.textures.back().name = "bump" + std::to_string(i) + ".bmp";
  }
  auto& indices = g.meshes[0].groups[0].indices;
  indices.clear();
  for (int t = 0; t < 10001; ++t)
    for (uint32_t k : {0u, 1u, 2u}) indices.push_back(k);
  for (int i = 0; i < 3; ++i) g.meshes.push_back(g.meshes[0]);
  PutModel("odd_3.gr2", g);
  for (int load = 0; load < 20; ++load) {
    ASSERT_NE(Get<C3dGrannyModelRes>("odd_3.gr2"), nullptr) << load;
    CResMgr::GetInstance().UnloadAll();
  }
  size_t textureBoxes = 0, meshBoxes = 0;
  for (const auto& box : m_boxes.shown) {
    textureBoxes += box.text == "This sample only works with single-image : ColorMapTextureType textures";
    meshBoxes += box.text == "too many vertex granny model!";
  }
  EXPECT_EQ(textureBoxes, 1u);
  EXPECT_EQ(meshBoxes, 1u);
  EXPECT_EQ(BoxCount(), 2u);
}

TEST_F(GrannyFixture, CalcScreenBoxProjectsTheBoundingCentre) {
  CRenderer renderer;
  renderer.SetSize(640, 480);
  CRenderer* saved = g_renderer;
  g_renderer = &renderer;
  PutModel("box_1.gr2", Sample());
  auto* res = Get<C3dGrannyModelRes>("box_1.gr2");
  ASSERT_NE(res, nullptr);
  C3dMatrix a, b;
  a.MakeIdentity();
  b.MakeTranslate(0, 0, 100);
  float box[5];
  EXPECT_TRUE(res->CalcScreenBox(box, a, b, {0, 0, -50}));
  EXPECT_FLOAT_EQ(box[4], 0.01f);
  EXPECT_NEAR((box[0] + box[2]) / 2, static_cast<float>(renderer.m_centerX), 1e-3f);
  EXPECT_LT(box[0], box[2]);
  // Far to the left and above: off the screen.
  b.MakeTranslate(-100000, -100000, 100);
  EXPECT_FALSE(res->CalcScreenBox(box, a, b, {0, 0, -50}));
  g_renderer = saved;
}

TEST_F(GrannyFixture, BankSlotsKindsMotionsAndTheGuildFlag) {
  mw::Glb flag = mw::MakeBoneChain(2, "f");
  flag.animations = {mw::MakeSwing("wave", 2, 1.0f, kPi / 4)};
  Put("model/3dmob/guildflag90_1.gr2", mw::WriteGlb(flag));
  ASSERT_TRUE(g_animBank.LoadFile("model\\3dmob\\guildflag90_1.gr2", 5, 0));
  const plat::SkelAnimation* wave = g_animBank.GetAnimation(5, 0);
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->duration, 1.0f) << "the file's one-second swing";
  // Kind 1's files are never loaded, kinds from 10 and motions from 5 are not named.
  g_animBank.SetJobNames([](int32_t job) { return job == 722 ? "guildflag90_1.gr2" : "none.gr2"; });
  EXPECT_EQ(g_animBank.GetAnimation(1, 0), nullptr);
  EXPECT_EQ(g_animBank.GetAnimation(10, 0), nullptr);
  EXPECT_EQ(g_animBank.GetAnimation(0, 5), nullptr);
  EXPECT_EQ(g_animBank.GetAnimation(-1, 0), nullptr);
  EXPECT_FALSE(g_animBank.LoadFile("model\\3dmob\\guildflag90_1.gr2", 100, 0));

  // A file with two animations fills no slot.
  flag.animations.push_back(flag.animations[0]);
  Put("model/3dmob/two_1.gr2", mw::WriteGlb(flag));
  EXPECT_FALSE(g_animBank.LoadFile("model\\3dmob\\two_1.gr2", 6, 0));
  EXPECT_TRUE(Shown("This sample only supports single-animation files"));
  EXPECT_EQ(g_animBank.GetAnimation(6, 0), nullptr);
  g_animBank.SetJobNames(nullptr);
}

}  // namespace
