/*
 * Writes an upgrade's current level into the Text on the same object each frame, for the upgrade
 * that Read took from the template.
 */
#include "game/views/UpgradeLevelText.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"

namespace game {

void UpgradeLevelText::Update() {
    if (auto* text = GetComponent<engine::Text>()) {
        // Players count from level 1: the level never bought is the first one.
        text->Content = "LV " + std::to_string(DataManager::I().GetLevel(Upgrade) + 1);
    }
}

void UpgradeLevelText::Read(engine::FieldReader& reader) {
    std::string name;
    reader.Read("upgrade", name);
    // An unknown name leaves Upgrade as it was, None unless set before, and costs only a warning.
    if (std::optional<UpgradeType> type = UpgradeTypeFromName(name)) {
        Upgrade = *type;
    } else {
        engine::Log::Warning(reader.Context().Source() + ": UpgradeLevelText: unknown upgrade \"" + name +
                             "\"");
    }
}

} // namespace game
