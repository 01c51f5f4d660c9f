#pragma once
// Tweens of rotation, scale and rectangle size, ticked once a frame by the world.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {

class RectTransform;
class Transform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };
float Evaluate(Ease ease, float t);

struct TweenOptions {
    float duration = 1;
    Ease ease = Ease::OutQuad;
    // Number of plays; -1 restarts from the start value forever.
    int loops = 1;
};

class TweenManager {
public:
    // Local Euler angles interpolated component by component, so 0 to 360 makes a full turn.
    uint64_t LocalRotate(Transform& target, Vec3 fromDegrees, Vec3 toDegrees, TweenOptions options);
    uint64_t Scale(Transform& target, Vec3 from, Vec3 to, TweenOptions options);
    // The same, starting from the target's current value.
    uint64_t ScaleTo(Transform& target, Vec3 to, TweenOptions options);
    uint64_t Size(RectTransform& target, Vec2 from, Vec2 to, TweenOptions options);
    // Stops every tween on `target` where it stands, without completing it.
    void Kill(const Object& target);
    bool IsTweening(const Object& target) const;
    void Tick(float dt);
    size_t ActiveCount() const;

private:
    enum class Kind { Rotation, Scale, Size };
    struct Entry {
        uint64_t id;
        Kind kind;
        Handle<Transform> target;
        uint64_t targetId;
        Vec3 from, to;
        TweenOptions options;
        float elapsed = 0;
        bool killed = false;
    };
    uint64_t Add(Entry entry);
    static void Apply(Entry& e, float t);
    std::vector<Entry> _entries;
    uint64_t _nextId = 1;
};

} // namespace engine
