#pragma once
// Rotation helpers the cameras need beyond core's Math: looking at a point, and blending two rotations.

#include "engine/core/Math.h"

namespace engine {

// The rotation that turns a camera's view direction (local -z) to `forward`, keeping local +y towards `up`.
// When `forward` runs along `up`, another up is chosen so the result is still a proper rotation.
Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
// Spherical interpolation along the shorter arc, t from 0 to 1.
Quat Slerp(Quat a, Quat b, float t);
// Slow start, slow end: the camera blends' curve.
float EaseInOut(float t);

} // namespace engine
