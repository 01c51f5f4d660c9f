#pragma once
// The real level on the real assets, headless: a world, every component registered, the start scene loaded,
// the save file in a fresh directory and the silent audio output.

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/boot/GameSetup.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace testing_support {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Audio::Initialize(engine::AudioMode::Silent);
        engine::Resources::SetRoot(GRIDMILL_TEST_ASSETS);
        engine::Application::SetPersistentDataPath(dataDir.Path());
        engine::Random::Seed(7);
        game::RegisterEverything();
        ASSERT_TRUE(engine::SceneManager::LoadScene("Scenes/Main"));
    }
    void TearDown() override { engine::SceneManager::ClearListeners(); }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            world.RunHeadlessFrame();
        }
    }

    TempDir dataDir;
    engine::World world;
};

} // namespace testing_support
