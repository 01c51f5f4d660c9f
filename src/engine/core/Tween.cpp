/*
 * Animates the rotation, scale or size of transforms over time. Starting a tween stores an entry
 * and applies its first value; each Tick then advances the entries, eases their progress and
 * writes the blended value to the target. Killing only sets a flag, and Tick removes flagged
 * entries once its walk is over. An entry whose target is gone flags itself.
 */
#include "engine/core/Tween.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    // Overshoots before settling: at t = 0.5, u is -0.5 and the result about 1.088; at t = 1 it is
    // exactly 1.
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f;
        constexpr float c3 = c1 + 1;
        float u = t - 1;
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}

uint64_t TweenManager::Add(Entry entry) {
    entry.id = _nextId++;
    // Puts the target at its start value now instead of at the next Tick.
    Apply(entry, 0);
    _entries.push_back(entry);
    return entry.id;
}

// The angles are blended as plain numbers per axis, so going from 0 to 360 makes a full turn.
uint64_t TweenManager::LocalRotate(Transform& target, Vec3 from, Vec3 to, TweenOptions options) {
    return Add({0, Kind::Rotation, &target, target.Id(), from, to, options});
}

uint64_t TweenManager::Scale(Transform& target, Vec3 from, Vec3 to, TweenOptions options) {
    return Add({0, Kind::Scale, &target, target.Id(), from, to, options});
}

// The start is the scale at the time of the call.
uint64_t TweenManager::ScaleTo(Transform& target, Vec3 to, TweenOptions options) {
    return Scale(target, target.LocalScale(), to, options);
}

uint64_t TweenManager::Size(RectTransform& target, Vec2 from, Vec2 to, TweenOptions options) {
    return Add({0, Kind::Size, &target, target.Id(), {from.x, from.y, 0}, {to.x, to.y, 0}, options});
}

void TweenManager::Kill(const Object& target) {
    for (Entry& e : _entries) {
        if (e.targetId == target.Id()) {
            // Erasing here would shift the entries under a Tick that is still walking them.
            e.killed = true;
        }
    }
}

bool TweenManager::IsTweening(const Object& target) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return !e.killed && e.targetId == target.Id(); });
}

void TweenManager::Apply(Entry& e, float t) {
    Transform* target = e.target.Get();
    if (!target) {
        e.killed = true;
        return;
    }
    Vec3 value = Vec3::Lerp(e.from, e.to, Evaluate(e.options.ease, t));
    switch (e.kind) {
    case Kind::Rotation:
        target->SetLocalEulerAngles(value);
        break;
    case Kind::Scale:
        target->SetLocalScale(value);
        break;
    case Kind::Size:
        if (auto* rect = dynamic_cast<RectTransform*>(target)) {
            rect->SizeDelta = {value.x, value.y};
        }
        break;
    }
}

void TweenManager::Tick(float dt) {
    // Index walk over the entries present now; tweens started by nothing here, but kills may land mid-walk.
    size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        // This reference holds only while nothing reached from Apply adds a tween, since growing
        // the vector can move its entries.
        Entry& e = _entries[i];
        if (e.killed) {
            continue;
        }
        e.elapsed += dt;
        float duration = e.options.duration;
        // Frames of 1/60 s add up to a duration only within rounding; a hair short counts as done.
        if (duration <= 0 || e.elapsed >= duration - 1e-5f) {
            if (e.options.loops < 0) {
                // Keeps the time past the end so that endless loops do not drift: with duration
                // 0.5, an elapsed 0.51 carries on at 0.01.
                e.elapsed = duration > 0 ? std::fmod(e.elapsed, duration) : 0;
                Apply(e, duration > 0 ? e.elapsed / duration : 1);
                continue;
            }
            if (e.options.loops > 1) {
                --e.options.loops;
                // One Tick finishes at most one counted loop; time left over from a long frame is
                // used up by the next Ticks. A result just below 0 is clamped by Evaluate.
                e.elapsed -= duration;
                Apply(e, duration > 0 ? e.elapsed / duration : 1);
                continue;
            }
            // Lands on the end value exactly, whatever the last frame's length.
            Apply(e, 1);
            e.killed = true;
            continue;
        }
        Apply(e, e.elapsed / duration);
    }
    std::erase_if(_entries, [](const Entry& e) { return e.killed; });
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.killed; }));
}

} // namespace engine
