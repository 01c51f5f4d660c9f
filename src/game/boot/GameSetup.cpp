/*
 * Fills the component registry once per process, before scenes are loaded from it.
 * RegisterEverything goes through the engine modules first, then the shared game components and
 * config loaders of RegisterGameComponents, and last the gameplay components listed in the local
 * helper.
 */
#include "game/boot/GameSetup.h"

#include "engine/audio/AudioComponents.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/boot/GameRegistry.h"
#include "game/gameplay/AddGold.h"
#include "game/gameplay/ConveyorBelt.h"
#include "game/gameplay/Crusher.h"
#include "game/gameplay/CrusherBody.h"
#include "game/gameplay/FlashEffect.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GoldFloat.h"
#include "game/gameplay/GoldTrigger.h"
#include "game/gameplay/SkinPart.h"
#include "game/platform/AudioManager.h"

namespace game {

namespace {

void RegisterGameplayComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Add<GameManager>("GameManager");
    ComponentRegistry::Add<AudioManager>("AudioManager");
    ComponentRegistry::Add<CrusherBody>("CrusherBody");
    ComponentRegistry::Add<ChiLun>("ChiLun");
    ComponentRegistry::Add<Pipe>("Pipe");
    ComponentRegistry::Add<Crusher>("Crusher");
    ComponentRegistry::Add<GoldTrigger>("GoldTrigger");
    ComponentRegistry::Add<AddGold>("AddGold");
    ComponentRegistry::Add<GoldFloat>("GoldFloat");
    ComponentRegistry::Add<FlashEffect>("FlashEffect");
    ComponentRegistry::Add<ConveyorBelt>("ConveyorBelt");
}

} // namespace

void RegisterEverything() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the work rather than after it, so a call that comes back here while registration
    // is still running returns at once. A registration that throws is likewise not repeated by a
    // later call.
    done = true;
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAudioComponents();
    engine::RegisterUiComponents();
    RegisterGameComponents();
    RegisterGameplayComponents();
}

} // namespace game
