/*
 * Builds and blends camera rotations and supplies an easing curve. LookRotation makes three
 * perpendicular axes and converts them to a quaternion, while Slerp weights two quaternions by the
 * angle between them. Both normalise their result.
 */
#include "engine/render/RenderMath.h"

#include <cmath>

namespace engine {

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 z = (-forward).Normalized();
    // A direction without length gives nothing to turn to.
    if (z.LengthSquared() == 0) {
        return Quat::Identity();
    }
    Vec3 x = Vec3::Cross(up, z);
    // The cross product vanishes when `up` and z are parallel. Looking straight down gives z = (0,
    // 1, 0), so world x stands in for up and x becomes (0, 0, 1).
    if (x.LengthSquared() < 1e-12f) {
        x = Vec3::Cross(std::fabs(z.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1}, z);
    }
    x = x.Normalized();
    Vec3 y = Vec3::Cross(z, x);
    // Quaternion of the rotation matrix whose columns are x, y and z.
    float trace = x.x + y.y + z.z;
    Quat q;
    // The branches keep the divisor s away from zero. A half turn about y has trace -1 and w = 0,
    // so the y branch takes it with s = 4.
    if (trace > 0) {
        float s = std::sqrt(trace + 1) * 2;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    } else if (x.x > y.y && x.x > z.z) {
        float s = std::sqrt(1 + x.x - y.y - z.z) * 2;
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (y.y > z.z) {
        float s = std::sqrt(1 + y.y - x.x - z.z) * 2;
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        float s = std::sqrt(1 + z.z - x.x - y.y) * 2;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    return q.Normalized();
}

Quat Slerp(Quat a, Quat b, float t) {
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negation are the same rotation; flipping b makes the blend take the
    // shorter way.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa = 1 - t, wb = t;
    // Nearly equal rotations: the straight blend is exact enough and avoids dividing by a tiny sine.
    if (cosTheta < 0.9995f) {
        float theta = std::acos(cosTheta);
        float sinTheta = std::sin(theta);
        wa = std::sin((1 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

float EaseInOut(float t) {
    // Clamped first, because the cubic leaves 0 to 1 outside that range; 0.25 gives 0.15625.
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

} // namespace engine
