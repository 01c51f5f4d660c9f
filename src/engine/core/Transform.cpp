/*
 * Keeps the object tree as linked sibling lists and derives world poses from the local ones. A
 * change to a local pose marks the node and its whole subtree dirty, and LocalToWorld rebuilds a
 * matrix when it is next asked for. Setters given world values convert them through the parent
 * first. Moving a node to another parent unlinks it, appends it to the new list and can recompute
 * its local pose so that it stays in place. The rectangle code at the end does the layout
 * arithmetic for UI nodes.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// An index past the end gives null; a negative one gives the first child, since the loop never
// runs.
Transform* Transform::GetChild(int index) const {
    Transform* t = _firstChild;
    for (int i = 0; t && i < index; ++i) {
        t = t->_next;
    }
    return t;
}

std::vector<Transform*> Transform::Children() const {
    std::vector<Transform*> out;
    out.reserve(static_cast<size_t>(_childCount));
    for (Transform* t = _firstChild; t; t = t->_next) {
        out.push_back(t);
    }
    return out;
}

int Transform::SiblingIndex() const {
    int i = 0;
    for (const Transform* t = _prev; t; t = t->_prev) {
        ++i;
    }
    return i;
}

// Child order does not enter the pose, so nothing is marked changed.
void Transform::SetAsLastSibling() {
    Transform* parent = _parent;
    if (!parent || parent->_lastChild == this) {
        return;
    }
    Detach();
    AttachLast(parent);
}

// Each level takes the first child with the wanted name and does not go back to try a later
// sibling of the same name. For "a/b" with two children called "a", only the first is searched for
// "b". An empty path returns this node.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* found = nullptr;
        for (Transform* c = node->_firstChild; c; c = c->_next) {
            if (c->Name() == name) {
                found = c;
                break;
            }
        }
        node = found;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

// A node counts as a child of itself, which SetParent relies on to refuse a node as its own
// parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

// The node's own children stay attached. Cached matrices are left alone, so a caller that changes
// the parent must mark the node afterwards.
void Transform::Detach() {
    if (!_parent) {
        return;
    }
    (_prev ? _prev->_next : _parent->_firstChild) = _next;
    (_next ? _next->_prev : _parent->_lastChild) = _prev;
    --_parent->_childCount;
    _parent = _prev = _next = nullptr;
}

// Expects a node that is already detached; otherwise the old siblings would still point at it.
void Transform::AttachLast(Transform* parent) {
    _parent = parent;
    _prev = parent->_lastChild;
    _next = nullptr;
    (_prev ? _prev->_next : parent->_firstChild) = this;
    parent->_lastChild = this;
    ++parent->_childCount;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    World& world = GetGameObject().GetWorld();
    if (!parent) {
        parent = &world.Root();
    }
    // Hanging a node below itself would close a loop, and the walks up and down the tree would not
    // end.
    if (parent == _parent || parent->IsChildOf(*this)) {
        return;
    }
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    // The world pose has to be read while the old parent is still linked, because it is derived
    // through that parent.
    if (worldPositionStays) {
        position = Position();
        rotation = Rotation();
        scale = LossyScale();
    }
    Detach();
    AttachLast(parent);
    if (worldPositionStays) {
        Mat4 toParent = parent->LocalToWorld().Inverse();
        _localPosition = toParent.MultiplyPoint(position);
        _localRotation = (parent->Rotation().Inverse() * rotation).Normalized();
        Vec3 ps = parent->LossyScale();
        // Divides per axis: a world scale of 2 under a parent scale of 4 becomes 0.5. An axis the
        // parent scales to 0 gets 0 instead of a division by zero.
        _localScale = {ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0,
                       ps.z != 0 ? scale.z / ps.z : 0};
    }
    // Needed even when the local values are kept, since the same local pose under another parent
    // is another world pose.
    MarkChanged();
    GetGameObject().RefreshHierarchyActive();
}

void Transform::SetLocalPosition(Vec3 p) {
    _localPosition = p;
    MarkChanged();
}

void Transform::SetLocalRotation(Quat q) {
    _localRotation = q;
    MarkChanged();
}

void Transform::SetLocalScale(Vec3 s) {
    _localScale = s;
    MarkChanged();
}

void Transform::SetLocalPose(Vec3 position, Quat rotation, Vec3 scale) {
    _localPosition = position;
    _localRotation = rotation;
    _localScale = scale;
    MarkChanged();
}

void Transform::SetLocalPoseUnheard(Vec3 position, Quat rotation, Vec3 scale) {
    _localPosition = position;
    _localRotation = rotation;
    _localScale = scale;
    // Cached matrices below must still be dropped, although no listener is told.
    MarkStale();
}

Vec3 Transform::Position() const {
    return LocalToWorld().Translation();
}

void Transform::SetPosition(Vec3 p) {
    _localPosition = _parent ? _parent->LocalToWorld().Inverse().MultiplyPoint(p) : p;
    MarkChanged();
}

Quat Transform::Rotation() const {
    Quat q = _localRotation;
    // Multiplies the local rotations up the chain instead of taking the rotation out of the world
    // matrix, where scale is mixed in.
    for (const Transform* t = _parent; t; t = t->_parent) {
        q = t->_localRotation * q;
    }
    return q;
}

void Transform::SetRotation(Quat q) {
    // Undoes the parent's rotation, then normalizes so that rounding does not build up in the
    // stored quaternion.
    _localRotation = _parent ? (_parent->Rotation().Inverse() * q).Normalized() : q;
    MarkChanged();
}

// A per-axis product that leaves rotation out, so under a rotated, unevenly scaled parent it only
// approximates the matrix.
Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (const Transform* t = _parent; t; t = t->_parent) {
        s = s.Scaled(t->_localScale);
    }
    return s;
}

const Mat4& Transform::LocalToWorld() const {
    // Trusts this node's own flag and does not look at the ancestors' flags, so whoever changes a
    // node must mark everything below it too.
    if (_worldDirty) {
        Mat4 local = Mat4::TRS(_localPosition, _localRotation, _localScale);
        _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
        _worldDirty = false;
    }
    return _localToWorld;
}

void Transform::MarkChanged() {
    // The subtree is walked in full: listeners below must hear of every move, even when a node is already
    // dirty.
    _worldDirty = true;
    GetGameObject().NotifyTransformChanged();
    for (Transform* c = _firstChild; c; c = c->_next) {
        c->MarkChanged();
    }
}

void Transform::MarkStale() {
    _worldDirty = true;
    for (Transform* c = _firstChild; c; c = c->_next) {
        c->MarkStale();
    }
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size 100
// and position 0, the minimum is -50; setting -70 gives offset -20, size 120 and position -10, so
// the maximum remains 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 offset = v - OffsetMin();
    SizeDelta = SizeDelta - offset;
    AnchoredPosition = AnchoredPosition + Vec2{offset.x * (1 - Pivot.x), offset.y * (1 - Pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 offset = v - OffsetMax();
    SizeDelta = SizeDelta + offset;
    AnchoredPosition = AnchoredPosition + Vec2{offset.x * Pivot.x, offset.y * Pivot.y};
}

// For a parent 200 wide, anchors 0 and 1, pivot 0.5 and size delta -20, the width is 180, the
// reference point 100 and x is 100 - 90 = 10.
RectTransform::Rect RectTransform::LocalRect(Vec2 parentSize) const {
    Vec2 size = Size(parentSize);
    // Anchor reference point: the pivot-weighted point between the anchors, in the parent's rectangle.
    float refX = parentSize.x * (AnchorMin.x + (AnchorMax.x - AnchorMin.x) * Pivot.x);
    float refY = parentSize.y * (AnchorMin.y + (AnchorMax.y - AnchorMin.y) * Pivot.y);
    float pivotX = refX + AnchoredPosition.x;
    float pivotY = refY + AnchoredPosition.y;
    return {pivotX - size.x * Pivot.x, pivotY - size.y * Pivot.y, size.x, size.y};
}

Vec2 RectTransform::Size(Vec2 parentSize) const {
    return {parentSize.x * (AnchorMax.x - AnchorMin.x) + SizeDelta.x,
            parentSize.y * (AnchorMax.y - AnchorMin.y) + SizeDelta.y};
}

} // namespace engine

#include "engine/core/FieldReader.h"

namespace engine {

void RectTransform::Read(FieldReader& r) {
    r.Read("anchorMin", AnchorMin);
    r.Read("anchorMax", AnchorMax);
    r.Read("pivot", Pivot);
    r.Read("anchoredPosition", AnchoredPosition);
    r.Read("sizeDelta", SizeDelta);
    // Offsets come last because their setters adjust the pivot-based position and size already in
    // place. Each setter keeps the opposite corner, so both offsets can be given together.
    if (r.Has("offsetMin")) {
        Vec2 v;
        r.Read("offsetMin", v);
        SetOffsetMin(v);
    }
    if (r.Has("offsetMax")) {
        Vec2 v;
        r.Read("offsetMax", v);
        SetOffsetMax(v);
    }
}

} // namespace engine
