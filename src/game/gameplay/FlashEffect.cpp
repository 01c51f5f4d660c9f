/*
 * Each time the object is enabled, it scales up from a fifth of its size, 1.6 to 8 by default, and
 * is deactivated after the same duration.
 */
#include "game/gameplay/FlashEffect.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"

namespace game {

void FlashEffect::Read(engine::FieldReader& reader) {
    reader.Read("size", size);
    reader.Read("duration", duration);
}

void FlashEffect::OnEnable() {
    engine::TweenManager& tweens = engine::World::Current().Tweens();
    engine::Transform& t = GetTransform();
    // Stops a scale tween left from an earlier showing from competing with the new one.
    tweens.Kill(t);
    tweens.Scale(t, engine::Vec3::One() * (size * 0.2f), engine::Vec3::One() * size,
                 {duration, engine::Ease::OutBack});
    StartRoutine(duration, [this] { GetGameObject().SetActive(false); });
}

} // namespace game
