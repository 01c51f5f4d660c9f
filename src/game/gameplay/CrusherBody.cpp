/*
 * Applies steering, skin and upgrades to the vehicle. Steering arrives through Move and ends as
 * the force on the drive node, whose handle is looked up once and shared by the other methods.
 * ChangeSkin replaces the head, recolours the parts, scales the drive node and hands the Power
 * factor to SetReach, which resizes the Crusher's trigger sphere.
 */
#include "game/gameplay/CrusherBody.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/config/ConfigManager.h"
#include "game/config/RequiredRows.h"
#include "game/core/ContentError.h"
#include "game/data/DataManager.h"
#include "game/gameplay/Crusher.h"
#include "game/gameplay/ResManager.h"
#include "game/gameplay/SkinPart.h"
#include "game/gameplay/TransformEx.h"

namespace game {

void CrusherBody::Read(engine::FieldReader& reader) {
    reader.Read("PowerRadio", PowerRadio);
}

engine::ConstantForce* CrusherBody::DriveForce() {
    // The search runs again if the handled component is destroyed, since the handle then reads
    // empty.
    if (!_driveForce) {
        _driveForce = GetGameObject().GetComponentInChildren<engine::ConstantForce>();
    }
    return _driveForce.Get();
}

void CrusherBody::SetForce(engine::Vec3 force) {
    // Without a drive force this does nothing, so enabling or disabling an incomplete vehicle is
    // harmless here.
    if (engine::ConstantForce* drive = DriveForce()) {
        drive->Force = force;
    }
}

void CrusherBody::Move(engine::Vec2 direction) {
    SetForce({PowerRadio * direction.x, PowerRadio * direction.y, 0});
}

void CrusherBody::ChangeSkin() {
    ConfigManager& config = ConfigManager::I();
    const SkinData& skin = RequiredSkinRow(DataManager::I().DataCenter.NowSkin);
    engine::Transform& drive = Required(DriveForce(), "the drive force of the vehicle").GetTransform();
    engine::Transform& holder = Required(drive.GetChild(0), "the head holder of the vehicle");
    // The old head must go before the new one is attached, or the new one would be destroyed with
    // it.
    TransformEx::DestroyAllChildren(holder);
    engine::GameObject* head =
        &Required(ResManager::I().LoadSkinHead(skin), "the head model " + ResManager::SkinHeadPath(skin));
    head->GetTransform().SetParent(&holder, true);
    head->GetTransform().SetLocalPose({0, 0, 0}, engine::Quat::Euler({0, 0, 0}), {2.5f, 2.5f, 12.5f});
    // Runs after the head is attached, so gears and rods inside the new head get the skin's
    // materials too.
    DressParts();
    // A Size figure of 1.5 gives a uniform scale of 0.6, set outright and not multiplied onto the
    // previous scale.
    float s = RequiredUpgradeRow(UpgradeType::Size).Parm * 0.4f;
    drive.SetLocalScale({s, s, s});
    SetReach(RequiredUpgradeRow(UpgradeType::Power).Parm * config.SOConfig().ColliderBaseScale);
}

void CrusherBody::SetReach(float factor) {
    Crusher* zone = GetGameObject().GetComponentInChildren<Crusher>();
    auto* sphere = zone ? zone->GetComponent<engine::SphereCollider>() : nullptr;
    if (!sphere) {
        engine::Log::Error("CrusherBody: the vehicle " + GetGameObject().Name() +
                           " has no crushing zone sphere");
        return;
    }
    // Keeping the first radius stops repeated calls from compounding: with an authored radius of
    // 2, factor 1.5 gives 3 and a later factor 2 gives 4, not 6.
    if (!_authoredReach) {
        _authoredReach = sphere->Radius();
    }
    sphere->SetRadius(*_authoredReach * factor);
}

void CrusherBody::DressParts() {
    const SkinData& skin = RequiredSkinRow(DataManager::I().DataCenter.NowSkin);
    ResManager& res = ResManager::I();
    for (ChiLun* gear : GetGameObject().GetComponentsInChildren<ChiLun>()) {
        gear->PartRenderer()->SetSharedMaterial(res.LoadChiLunMaterial(skin));
    }
    for (Pipe* rod : GetGameObject().GetComponentsInChildren<Pipe>()) {
        rod->PartRenderer()->SetSharedMaterial(res.LoadPipeMaterial(skin));
    }
}

} // namespace game
