#pragma once
// A fresh world for one game test, with its own asset root and data directory, and helpers that build
// managers the way the scene does: from JSON naming their assets by resource path.
// Game tests leave the scene-loaded listeners alone (no SceneManager::ClearListeners): the resource
// manager subscribes its hook once per process.

#include "engine/core/Application.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/boot/GameRegistry.h"
#include "game/config/ConfigManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace game_tests {

class GameTestWorld : public ::testing::Test {
protected:
    GameTestWorld() {
        game::RegisterGameComponents();
        engine::Material::RegisterLoader();
        engine::Resources::SetRoot(Assets.Path());
        engine::Application::SetPersistentDataPath(Data.Path());
    }

    // Builds one top-level object from a JSON description, through a template file as a scene would.
    engine::GameObject* Build(const std::string& name, const std::string& description) {
        Assets.Write("Prefabs/" + name + ".json", description);
        auto made = engine::Resources::Load<engine::ObjectTemplate>("Prefabs/" + name);
        return made ? made->Instantiate() : nullptr;
    }

    // Writes the three tables as given (each the text of the "dataArray" list) and a ConfigManager naming
    // them, which becomes the registered one.
    game::ConfigManager& LoadConfig(const std::string& missions, const std::string& skins,
                                    const std::string& upgrades) {
        Assets.Write("Config/Mission.json",
                     R"({"SheetName":"","WorksheetName":"","dataArray":)" + missions + "}");
        Assets.Write("Config/Skin.json", R"({"SheetName":"","WorksheetName":"","dataArray":)" + skins + "}");
        Assets.Write("Config/Upgrade.json",
                     R"({"SheetName":"","WorksheetName":"","dataArray":)" + upgrades + "}");
        Build("Config", R"({"name":"Config","components":[{"type":"ConfigManager","Mission":"Config/Mission",
            "Skin":"Config/Skin","Upgrade":"Config/Upgrade"}]})");
        return game::ConfigManager::I();
    }

    testing_support::TempDir Assets;
    testing_support::TempDir Data;
    engine::World World;
};

} // namespace game_tests
