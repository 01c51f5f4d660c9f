#include "game/platform/NetworkQuery.h"

#include "engine/platform/NetworkStatus.h"

namespace game {

bool NetworkQuery::IsNetworkAvailable() {
    return engine::NetworkStatus::IsAvailable();
}

} // namespace game
