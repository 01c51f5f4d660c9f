#pragma once
// A world with one canvas and helpers to place UI nodes on it by their fields or by a rectangle.

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace ui_test {

using engine::RectTransform;
using engine::Vec2;

inline void ExpectRect(const RectTransform::Rect& actual, const RectTransform::Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::GameObject* root = engine::GameObject::CreateUI("UI");
        canvas = root->AddComponent<engine::Canvas>();
        rootRect = root->GetRectTransform();
    }

    engine::UiSystem& Ui() { return world.System<engine::UiSystem>(); }

    // A node with the given fields under `parent` (the canvas by default).
    RectTransform& Node(const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                        Vec2 sizeDelta, engine::Transform* parent = nullptr) {
        auto* rect = engine::GameObject::CreateUI(name, parent ? parent : rootRect)->GetRectTransform();
        rect->AnchorMin = anchorMin;
        rect->AnchorMax = anchorMax;
        rect->Pivot = pivot;
        rect->AnchoredPosition = anchoredPosition;
        rect->SizeDelta = sizeDelta;
        return *rect;
    }
    // An image covering (x, y, w, h) of its parent, counted from the parent's lower-left corner.
    engine::Image* Box(const char* name, float x, float y, float w, float h,
                       engine::Transform* parent = nullptr) {
        RectTransform& rect = Node(name, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h}, parent);
        return rect.GetGameObject().AddComponent<engine::Image>();
    }
    engine::Button* ButtonBox(const char* name, float x, float y, float w, float h,
                              engine::Transform* parent = nullptr) {
        return Box(name, x, y, w, h, parent)->GetGameObject().AddComponent<engine::Button>();
    }

    engine::World world;
    engine::Canvas* canvas = nullptr;
    RectTransform* rootRect = nullptr;
};

} // namespace ui_test
