// Skeletal files and runtime: reading written models, sampling with loops, world poses, bindings, skinning
// and hostile files.
#include "GlbWriter.h"
#include "platform/SkelRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

namespace mw = modelwriter;

// Builds small models in memory, writes them as binary glTF and loads them back, so no model files
// are needed on disk. A loaded file supplies the skeleton, meshes and animations for the later
// stages: an instance samples its controls at a clock time into a local pose, a world pose is
// built from a local pose, and a mesh binding with that world pose deforms the vertices. The curve
// and pose tests use numbers that can be worked out by hand. The last test feeds broken bytes and
// broken JSON to the same loader and expects a refusal with a reason.
constexpr float kPi = 3.14159265f;

// Passes the bytes to the loader and hands the error text out only if the caller asks for it. The
// text is copied on success too, so a reason from an earlier failure does not linger in why.
bool Load(const std::string& bytes, plat::SkelFile& file, std::string* why = nullptr) {
  std::string error;
  const bool ok =
      plat::LoadSkelFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file, error);
  if (why) *why = error;
  return ok;
}

// A three-bone chain with a textured material, a rigid "hat" on the top
// bone and a half-second swing of every bone by a quarter turn.
mw::Glb Sample() {
  mw::Glb g = mw::MakeBoneChain(3, "b");
  mw::GlbTexture skin;
  skin.name = "skin.bmp";
  skin.width = 2;
  skin.height = 1;
  // Pixels are written as 0xAARRGGBB: a half-transparent red, then an opaque green. The loader
  // gives bytes in R, G, B, A order, so the first pixel becomes FF 00 00 80 and the second 00 FF
  // 00 FF.
  skin.pixels = {0x80FF0000, 0xFF00FF00};
  skin.alpha = true;
  g.textures = {skin};
  g.materials = {{"body", 0, -1}};
  g.meshes[0].groups[0].material = 0;
  mw::GlbMesh hat;
  hat.name = "hat";
  // Not skinned: the mesh follows bone 2 as a whole, and its vertices are given relative to that
  // bone.
  hat.skinned = false;
  hat.bone = 2;
  for (int c = 0; c < 3; ++c) {
    mw::GlbVertex v;
    v.position = {static_cast<float>(c), 0, 0};
    v.normal = {0, 1, 0};
    hat.vertices.push_back(v);
  }
  hat.groups = {{0, {0, 1, 2}}};
  g.meshes.push_back(hat);
  g.animations = {mw::MakeSwing("swing", 3, 0.5f, kPi / 2)};
  return g;
}

TEST(SkelFile, ReadsSkeletonMeshesTexturesAndAnimations) {
  plat::SkelFile file;
  ASSERT_TRUE(Load(mw::WriteGlb(Sample()), file));
  ASSERT_EQ(file.skeletons.size(), 1u);
  const plat::SkelSkeleton& s = file.skeletons[0];
  // Three bones and the two mesh nodes, parents first.
  ASSERT_EQ(s.bones.size(), 5u);
  EXPECT_EQ(s.bones[0].name, "b0");
  // Bones are looked up by name because the order guarantees no more than parents before children;
  // the parent is stored as an index into the same list.
  EXPECT_EQ(s.bones[s.FindBone("b2")].parent, s.FindBone("b1"));
  ASSERT_EQ(file.models.size(), 1u);
  ASSERT_EQ(file.models[0].meshes.size(), 2u);
  const plat::SkelMesh& body = file.meshes[0];
  EXPECT_FALSE(body.rigid);
  EXPECT_EQ(body.boneSlots, (std::vector<std::string>{"b0", "b1", "b2"}));
  EXPECT_EQ(body.vertices.size(), 12u);
  EXPECT_EQ(body.indices.size(), 18u);
  ASSERT_EQ(body.groups.size(), 1u);
  EXPECT_EQ(file.materials[static_cast<size_t>(body.materials[0])].colorTexture, 0);
  // The rigid hat hangs on b2 at height 2: its copy is in model space.
  const plat::SkelMesh& hat = file.meshes[1];
  EXPECT_TRUE(hat.rigid);
  // A rigid mesh has a single slot, its own node, which in turn hangs below the bone.
  EXPECT_EQ(hat.boneSlots, std::vector<std::string>{"hat_node"});
  EXPECT_FLOAT_EQ(hat.vertices[1].pnt.position[0], 1.0f);
  // The writer was given (1, 0, 0) for this vertex. The two steps up the chain to b2 add 2 to y,
  // so the loaded copy reads (1, 2, 0).
  EXPECT_FLOAT_EQ(hat.vertices[1].pnt.position[1], 2.0f);
  ASSERT_EQ(file.textures.size(), 1u);
  const plat::SkelTexture& t = file.textures[0];
  EXPECT_EQ(t.fileName, "skin.bmp");
  EXPECT_TRUE(t.colorMap && t.hasAlpha);
  EXPECT_EQ(t.imageCount, 1);
  ASSERT_EQ(t.rgba.size(), 8u);
  // These are red and alpha of the first pixel and green of the second, enough to catch swapped
  // channels.
  EXPECT_EQ(t.rgba[0], 0xFF);
  EXPECT_EQ(t.rgba[3], 0x80);
  EXPECT_EQ(t.rgba[5], 0xFF);
  ASSERT_EQ(file.animations.size(), 1u);
  EXPECT_FLOAT_EQ(file.animations[0].duration, 0.5f);
  EXPECT_EQ(file.animations[0].tracks.size(), 3u);
}

TEST(SkelInstance, SamplesLoopsAndFreesCompletedControls) {
  plat::SkelFile file;
  ASSERT_TRUE(Load(mw::WriteGlb(Sample()), file));
  plat::SkelInstance instance(file, 0);
  plat::SkelLocalPose local(instance.GetSkeleton().bones.size());
  const plat::SkelControlId once = instance.Play(0, file.animations[0]);
  const plat::SkelControlId looped = instance.Play(0, file.animations[0]);
  instance.SetLoopCount(looped, 0);
  // With the looped control switched off, the first sample comes from the other one alone.
  instance.SetActive(looped, false);
  instance.SetClock(0.25f);
  instance.Sample(local);
  // Half-way: the quarter turn about z.
  EXPECT_NEAR(local.bones[1].r[2], std::sin(kPi / 4), 1e-5f);
  EXPECT_NEAR(local.bones[1].r[3], std::cos(kPi / 4), 1e-5f);
  EXPECT_FLOAT_EQ(local.bones[1].t[1], 1.0f);  // untouched channels keep the rest pose

  // The animation lasts 0.5 s, so at 0.75 the control that plays once is over. A loop count of 0
  // means no end, and being inactive does not make the other control count as completed.
  instance.SetClock(0.75f);
  instance.FreeCompleted();
  EXPECT_FALSE(instance.Has(once));
  EXPECT_TRUE(instance.Has(looped));
  // A freed id stays dead: nothing answers to it.
  EXPECT_FALSE(instance.SetActive(once, true));
  EXPECT_FALSE(instance.Free(once));
  instance.SetActive(looped, true);
  instance.SetClock(10.25f);  // twenty loops on: half-way again
  // 10.25 s divided by 0.5 s is 20.5 loops, which puts the sample 0.25 s into the animation, where
  // the first sample was taken.
  instance.Sample(local);
  EXPECT_NEAR(local.bones[2].r[2], std::sin(kPi / 4), 1e-5f);
  // Three loops end at 1.5 s, long before the clock's 10.25, so the control is completed as soon
  // as it gets this limit.
  instance.SetLoopCount(looped, 3);
  instance.FreeCompleted();
  EXPECT_EQ(instance.GetControlCount(), 0u);
}

TEST(SkelCurves, StepAndCubicSplineKeys) {
  mw::Glb g = mw::MakeBoneChain(1, "b");
  mw::GlbChannel step;
  step.path = mw::GlbChannel::Translation;
  step.interpolation = "STEP";
  step.times = {0, 1};
  step.values = {0, 0, 0, 8, 8, 8};
  mw::GlbChannel cubic;
  cubic.path = mw::GlbChannel::Scale;
  cubic.interpolation = "CUBICSPLINE";
  cubic.times = {0, 1};
  // in-tangent, value, out-tangent per key; flat tangents.
  cubic.values = {0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 3, 3, 3, 0, 0, 0};
  g.animations = {{"a", {step, cubic}}};
  plat::SkelFile file;
  ASSERT_TRUE(Load(mw::WriteGlb(g), file));
  plat::SkelInstance instance(file, 0);
  instance.SetLoopCount(instance.Play(0, file.animations[0]), 0);
  plat::SkelLocalPose local(instance.GetSkeleton().bones.size());
  instance.SetClock(0.5f);
  instance.Sample(local);
  // A step key holds its value until the next key, so half-way it is still 0; linear blending
  // would give 4.
  EXPECT_EQ(local.bones[0].t[0], 0.0f);
  // With flat tangents the spline's middle is the mean of the two key values: (1 + 3) / 2 = 2.
  EXPECT_FLOAT_EQ(local.bones[0].s[0], 2.0f);  // the smooth step's middle
}

TEST(SkelWorldPose, SkinsVerticesAndBindsByNameOrAncestor) {
  plat::SkelFile file;
  ASSERT_TRUE(Load(mw::WriteGlb(Sample()), file));
  const plat::SkelSkeleton& s = file.skeletons[0];
  plat::SkelLocalPose local(s.bones.size());
  // A local pose holds every bone's transform relative to its parent, so it is filled with the
  // rest pose before the world pose is built from it.
  for (size_t i = 0; i < s.bones.size(); ++i) local.bones[i] = s.bones[i].rest;
  plat::SkelWorldPose pose(s.bones.size());
  pose.Build(s, local);
  const plat::SkelMesh& body = file.meshes[0];
  const plat::SkelMeshBinding binding = plat::BindMesh(body, s, s);
  std::vector<plat::SkelPntVertex> out(body.vertices.size());
  plat::DeformVertices(body, binding, pose, out.data());
  // In the rest pose skinning must give back the vertices as stored; a wrong inverse bind matrix
  // or bone slot would move them.
  for (size_t v = 0; v < out.size(); ++v)
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[v].position[i], body.vertices[v].pnt.position[i], 1e-5f);

  // A quarter turn of the root about z carries bone 1's corner (0.5, 1, -0.5)
  // to (-1, 0.5, -0.5).
  local.bones[0].r[2] = std::sin(kPi / 4);
  local.bones[0].r[3] = std::cos(kPi / 4);
  // The world pose does not follow changes to the local pose, so it has to be built again. The
  // binding stays valid because the skeleton is the same.
  pose.Build(s, local);
  plat::DeformVertices(body, binding, pose, out.data());
  EXPECT_NEAR(out[5].position[0], -1.0f, 1e-5f);
  EXPECT_NEAR(out[5].position[1], 0.5f, 1e-5f);
  EXPECT_NEAR(out[5].position[2], -0.5f, 1e-5f);

  // Binding to a skeleton without b2 falls back to b2's parent b1.
  plat::SkelFile other;
  ASSERT_TRUE(Load(mw::WriteGlb(mw::MakeBoneChain(2, "b")), other));
  const plat::SkelMeshBinding cross = plat::BindMesh(body, s, other.skeletons[0]);
  // Slots b0 and b1 are found by name as bones 0 and 1, and slot b2 takes bone 1 as well, so its
  // vertices follow the nearest ancestor present.
  EXPECT_EQ(cross.bones, (std::vector<int>{0, 1, 1}));
}

TEST(SkelFile, HostileFilesFailWithAReason) {
  const std::string good = mw::WriteGlb(Sample());
  plat::SkelFile file;
  std::string why;
  // Cuts the file at every thirteenth length, starting with no bytes at all; the full length is
  // never reached, so each load must fail.
  for (size_t cut = 0; cut < good.size(); cut += 13) EXPECT_FALSE(Load(good.substr(0, cut), file)) << cut;

  // Overwrites four bytes in a copy, so each case starts from the intact file. The offset must
  // leave room for four bytes.
  auto patched = [&](size_t at, uint32_t value) {
    std::string s = good;
    std::memcpy(s.data() + at, &value, 4);
    return s;
  };
  // Bytes 4 to 7 of a binary glTF header hold the version.
  EXPECT_FALSE(Load(patched(4, 1), file, &why));
  EXPECT_EQ(why, "glTF version is not 2");
  // Bytes 12 to 15 hold the length of the first chunk, here far more than the file has. The total
  // length in the header is still right, so the chunk's own check has to catch it.
  EXPECT_FALSE(Load(patched(12, 0x7FFFFFF0), file, &why));
  EXPECT_EQ(why, "bad JSON chunk");

  // Wraps JSON text in a file with no binary chunk: a 12-byte header and an 8-byte chunk header,
  // then the text padded with spaces to a multiple of four. A text of 22 bytes is padded to 24 and
  // gives a total length of 44.
  auto withJson = [](const std::string& json) {
    std::string padded = json;
    while (padded.size() % 4) padded.push_back(' ');
    std::string out(20, '\0');
    const uint32_t header[5] = {0x46546C67, 2, static_cast<uint32_t>(20 + padded.size()),
                                static_cast<uint32_t>(padded.size()), 0x4E4F534A};
    std::memcpy(out.data(), header, 20);
    return out + padded;
  };
  // The brackets are balanced, so depth is the one thing wrong; a recursive parser without a limit
  // could run out of stack on deeper input.
  EXPECT_FALSE(Load(withJson("{\"asset\":{\"version\":\"2.0\"},\"x\":" + std::string(100, '[') +
                             std::string(100, ']') + "}"),
                    file, &why));
  EXPECT_EQ(why, "JSON nested too deeply");
  const std::string asset = "{\"asset\":{\"version\":\"2.0\"},";
  // Each text parses as JSON and breaks a rule of the model itself. In the accessor case, two VEC3
  // floats need 24 bytes while the view has 12.
  const struct {
    const char* what;
    std::string json;
  } cases[] = {
      {"two parents", asset + "\"nodes\":[{\"children\":[2]},{\"children\":[2]},{}]}"},
      {"loop", asset + "\"nodes\":[{\"children\":[1]},{\"children\":[0]}]}"},
      {"child out of range", asset + "\"nodes\":[{\"children\":[7]}]}"},
      {"external buffer",
       asset + "\"nodes\":[{}],\"buffers\":[{\"byteLength\":4,\"uri\":\"/etc/hostname\"}]}"},
      {"accessor past its view",
       asset + "\"nodes\":[{\"mesh\":0}],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}}]}],"
               "\"buffers\":[{\"byteLength\":12,\"uri\":\"data:application/"
               "octet-stream;base64,AAAAAAAAAAAAAAAA\"}],"
               "\"bufferViews\":[{\"buffer\":0,\"byteLength\":12}],"
               "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":2,\"type\":\"VEC3\"}]}"},
      {"no nodes", asset + "\"nodes\":[]}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Load(withJson(c.json), file, &why));
    EXPECT_FALSE(why.empty());
    // The same file object serves all cases, so a refused load must not leave meshes behind in it.
    EXPECT_TRUE(file.meshes.empty());
  }
  // A well-formed minimal file loads.
  EXPECT_TRUE(Load(withJson(asset + "\"nodes\":[{\"name\":\"root\"}]}"), file, &why)) << why;
}

}  // namespace
