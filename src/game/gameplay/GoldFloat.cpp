#include "game/gameplay/GoldFloat.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Transform.h"
#include "game/config/ConfigManager.h"

#include <algorithm>

namespace game {

void GoldFloat::Read(engine::FieldReader& reader) {
    reader.Read("rise", rise);
    reader.Read("spin", spin);
}

void GoldFloat::OnEnable() {
    _age = 0;
    GetTransform().SetLocalScale(engine::Vec3::One());
}

void GoldFloat::Update() {
    float dt = engine::Time::DeltaTime();
    _age += dt;
    float life = std::max(ConfigManager::I().SOConfig().GoldTime, 0.1f);
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + engine::Vec3{0, rise * dt, 0});
    t.SetLocalRotation(engine::Quat::Euler({0, spin * _age, 0}));
    // Full size for most of the life, then shrinking out in its last quarter.
    float fade = std::clamp((life - _age) / (life * 0.25f), 0.0f, 1.0f);
    t.SetLocalScale(engine::Vec3::One() * fade);
}

} // namespace game
