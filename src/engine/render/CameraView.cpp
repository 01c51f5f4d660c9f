/*
 * Turns a pose and a lens into matrices, and maps points between world and screen.
 * WorldToScreenPoint goes through both matrices, while ScreenPointToRay undoes the same steps
 * directly from the field of view, so the two must keep the same conventions.
 */
#include "engine/render/CameraView.h"

#include <cmath>

namespace engine {

Mat4 CameraView::View() const {
    // The inverse of a rotation and a translation, written out: transpose the rotation, then undo the move.
    Vec3 right = Rotation * Vec3{1, 0, 0};
    Vec3 up = Rotation * Vec3{0, 1, 0};
    Vec3 back = Rotation * Vec3{0, 0, 1};
    Mat4 v;
    v.m[0][0] = right.x;
    v.m[1][0] = right.y;
    v.m[2][0] = right.z;
    v.m[0][1] = up.x;
    v.m[1][1] = up.y;
    v.m[2][1] = up.z;
    v.m[0][2] = back.x;
    v.m[1][2] = back.y;
    v.m[2][2] = back.z;
    // The first index of m is the column, so column 3 holds the move, measured along the camera's
    // own axes.
    v.m[3][0] = -Vec3::Dot(right, Position);
    v.m[3][1] = -Vec3::Dot(up, Position);
    v.m[3][2] = -Vec3::Dot(back, Position);
    return v;
}

Mat4 CameraView::Projection() const {
    return Mat4::Perspective(FieldOfView, Aspect(), Near, Far);
}

Vec3 CameraView::WorldToScreenPoint(Vec3 world) const {
    Vec3 local = View().MultiplyPoint(world);
    Vec4 clip = Projection().MultiplyPoint4(local);
    float depth = -local.z;
    // A point level with the camera has no projection; this avoids dividing by zero.
    if (clip.w == 0) {
        return {0, 0, depth};
    }
    float ndcX = clip.x / clip.w, ndcY = clip.y / clip.w;
    return {(ndcX * 0.5f + 0.5f) * static_cast<float>(Width),
            (ndcY * 0.5f + 0.5f) * static_cast<float>(Height), depth};
}

Ray CameraView::ScreenPointToRay(Vec2 screen) const {
    // Maps 0..Width to -1..1: at width 1080, x 540 gives 0 and x 810 gives 0.5.
    float ndcX = screen.x / static_cast<float>(Width) * 2 - 1;
    float ndcY = screen.y / static_cast<float>(Height) * 2 - 1;
    float tanHalf = std::tan(FieldOfView * Deg2Rad * 0.5f);
    Vec3 local{ndcX * tanHalf * Aspect(), ndcY * tanHalf, -1};
    return {Position, (Rotation * local).Normalized()};
}

} // namespace engine
