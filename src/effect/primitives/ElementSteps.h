// The steps that the element-based primitive kinds share: whole-degree wrap, facing the camera, following
// the effect, the wander of an angle pair, the heading of a horizontal vector and quads turned to the camera.
#pragma once

#include "gfx/3dMatrix.h"

#include <cstdint>

class CEffectPrimitive;
class CGameActor;
class CTexture;
struct ScreenVertex;

// An angle brought into 0 to 359 by one turn at most, as the kinds keep them.
int16_t WrapDegrees(int angle);
float WrapDegrees(float angle);
// The yaw (element 0's mode) and pitch (element 1's mode) that turn a quad toward the scene's camera; the
// default camera (latitude -45, angle 0) without a scene.
void FaceCamera(CEffectPrimitive& prim);
// The primitive's position follows its effect.
void FollowEffect(CEffectPrimitive& prim);
// One step of an angle drifting toward a random target that turns when reached: up by up, down by down.
void WanderAngle(float& current, float& target, float up, float down);
// The whole-degree heading of (dx, dz); 180 for a zero vector.
int HeadingOf(float dx, float dz);
// Four corners of the x-z plane turned toward the camera, then moved by at.
void TurnToCamera(const CEffectPrimitive& prim, vector3d (&corners)[4], const vector3d& at);
// The actor whose account id a kind keeps as a float: the local player for the own id, else the world's
// actor of that id; null when absent or without a world.
CGameActor* TargetActorOf(float id);
// The three angle steps from corner 1 to corners 2, 3 and 4 of a card shape (0.0 square, 1.0 and 2.0 two
// rectangles); false for any other shape value, whose corners all stay on the first.
bool ShapeSteps(float shape, int (&steps)[3]);
// Ground height under a world point; 0 without a map.
float GroundHeightAt(float x, float z);

// A local point through the matrix's rows (x by the first, y by the second, z by the third, plus the fourth),
// then moved by at.
vector3d PlaceByRows(const C3dMatrix& m, const vector3d& p, const vector3d& at);
// One world triangle projected and queued with its texture coordinates (u, v per corner), colour, texture,
// renderer flags and destination blend (the source blend is the source alpha).
void QueueWorldTriangle(const vector3d (&corners)[3], const float (&uv)[6], uint32_t color, CTexture* texture,
                        const C3dMatrix& view, uint32_t flags, uint32_t destBlend);
// The two world triangles (c0, c1, c2) with uvA and (c3, c2, c1) with uvB of four corners, queued as
// QueueWorldTriangle queues each, with the shared corners projected once.
void QueueWorldQuad(const vector3d (&corners)[4], const float (&uvA)[6], const float (&uvB)[6],
                    uint32_t color, CTexture* texture, const C3dMatrix& view, uint32_t flags,
                    uint32_t destBlend);
// The same quad from its corners already projected (c0 to c3 as above).
void QueueProjectedWorldQuad(const ScreenVertex& c0, const ScreenVertex& c1, const ScreenVertex& c2,
                             const ScreenVertex& c3, const float (&uvA)[6], const float (&uvB)[6],
                             uint32_t color, CTexture* texture, uint32_t flags, uint32_t destBlend);
