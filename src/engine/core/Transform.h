#pragma once
// Position, rotation and scale of a game object, and its place in the object tree.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace engine {

class Transform : public Component {
public:
    Transform* Parent() const { return _parent; }
    // Moves this node under `parent` (null: the top level), as its last child.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return _childCount; }
    Transform* GetChild(int index) const;
    Transform* FirstChild() const { return _firstChild; }
    Transform* NextSibling() const { return _next; }
    std::vector<Transform*> Children() const;
    int SiblingIndex() const;
    void SetAsLastSibling();
    // Finds a descendant by a "/"-separated path of names.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);
    void SetLocalPose(Vec3 position, Quat rotation, Vec3 scale);
    // The same, but no listener on this object or below it hears of the move: for the physics, which
    // hands back the poses it computed itself, so telling its own components of them would be wasted.
    void SetLocalPoseUnheard(Vec3 position, Quat rotation, Vec3 scale);

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 LossyScale() const;
    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }

protected:
    friend class GameObject;
    friend class World;
    void Detach();
    void AttachLast(Transform* parent);
    void MarkChanged();
    void MarkStale();

private:
    Transform* _parent = nullptr;
    Transform* _firstChild = nullptr;
    Transform* _lastChild = nullptr;
    Transform* _prev = nullptr;
    Transform* _next = nullptr;
    int _childCount = 0;

    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale{1, 1, 1};
    mutable Mat4 _localToWorld;
    mutable bool _worldDirty = true;
};

// A UI rectangle node: anchors and pivot in the parent's rectangle, offsets in canvas units.
class RectTransform : public Transform {
public:
    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    // Position of the pivot relative to the anchors' reference point.
    Vec2 AnchoredPosition{};
    // Size minus the anchors' span.
    Vec2 SizeDelta{100, 100};

    Vec2 OffsetMin() const { return AnchoredPosition - Vec2{SizeDelta.x * Pivot.x, SizeDelta.y * Pivot.y}; }
    Vec2 OffsetMax() const {
        return AnchoredPosition + Vec2{SizeDelta.x * (1 - Pivot.x), SizeDelta.y * (1 - Pivot.y)};
    }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
        bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    };
    // This node's rectangle in its parent's space, given the parent's rectangle size.
    Rect LocalRect(Vec2 parentSize) const;
    // Size after layout against `parentSize`.
    Vec2 Size(Vec2 parentSize) const;
    void Read(FieldReader& reader) override;
};

} // namespace engine
