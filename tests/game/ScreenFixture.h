#pragma once
// The real game on the real assets for the screen tests (tests/e2e): the start-up sequence has run, the ad
// SDK is a recorder (videos wait for the SDK's answer, events and placements can be read back), the
// network and the web-address opener are injected, and taps go through the event system as a player's do.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/NativeBridgeRecorder.h"
#include "engine/platform/NetworkStatus.h"
#include "engine/ui/UiSystem.h"
#include "game/data/BagDataCenter.h"
#include "game/platform/AdManager.h"
#include "game/platform/AudioManager.h"
#include "game/ui/UIManager.h"
#include "support/GameFixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

class ScreenFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::NativeBridge::Install(Sdk);
        engine::NetworkStatus::SetOverride([this] { return Online; });
        engine::Application::SetUrlOpener([this](const std::string& url) { OpenedUrls.push_back(url); });
        // A store build, so that videos wait for an answer and events reach the recorder.
        game::AdManager::I().Platform = game::Platform::GooglePlay;
        // The first frame runs the start-up sequence.
        RunFrames(1);
        Sdk->Calls.clear();
    }
    void TearDown() override {
        engine::Application::SetUrlOpener({});
        engine::NetworkStatus::ClearOverride();
        engine::NativeBridge::Install(nullptr);
        GameFixture::TearDown();
    }

    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60 + 0.5)); }

    // A node under the UI root by its path ("FinishView/Panel/Btn_Close"); null when there is none.
    engine::GameObject* Node(const std::string& path) const {
        engine::Transform* node = game::UIManager::Transform->Find(path);
        return node ? &node->GetGameObject() : nullptr;
    }
    // The node exists and is shown with all its parents.
    bool Shown(const std::string& path) const {
        engine::GameObject* node = Node(path);
        return node && node->ActiveInHierarchy();
    }
    // A tap at the centre of the node, as a player would make it: whatever covers that point gets it. The
    // press is handled at the start of the next frame, which this runs.
    void Tap(const std::string& path) {
        engine::GameObject* node = Node(path);
        ASSERT_NE(node, nullptr) << path;
        world.System<engine::UiSystem>().Events().Click(*node->GetRectTransform());
        RunFrames(1);
    }
    // The SDK's answer to the last video request, delivered by name at the start of the next frame.
    void AnswerVideo(const std::string& status) {
        world.SendMessage("AdManager", "AfterPlayVideo", status);
        RunFrames(1);
    }

    // The first argument of every call of `method` the SDK received, in order.
    std::vector<std::string> SdkTexts(const std::string& method) const {
        std::vector<std::string> out;
        for (const engine::NativeBridgeRecorder::Call& call : Sdk->Calls) {
            if (call.Method == method) {
                const std::string* text =
                    call.Args.empty() ? nullptr : std::get_if<std::string>(&call.Args[0]);
                out.push_back(text ? *text : "");
            }
        }
        return out;
    }
    std::vector<std::string> Events() const { return SdkTexts("LogEvent"); }
    std::vector<std::string> Interstitials() const { return SdkTexts("ShowInterstitial"); }
    size_t SdkCallCount(const std::string& method) const { return SdkTexts(method).size(); }

    // Whether an effect player (every audio source of the audio manager after the music player) is playing
    // the clip now.
    static bool EffectPlaying(const std::string& clip) {
        auto sources = game::AudioManager::I().GetGameObject().GetComponents<engine::AudioSource>();
        for (size_t i = 1; i < sources.size(); ++i) {
            if (sources[i]->IsPlaying() && sources[i]->Clip() && sources[i]->Clip()->Name() == clip) {
                return true;
            }
        }
        return false;
    }
    static bool MusicPlaying() {
        return game::AudioManager::Music() && game::AudioManager::Music()->IsPlaying();
    }

    // The save file's bytes; empty when there is none.
    std::string SavedText() const {
        std::ifstream in(dataDir.Path() / "BagDataCenter", std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }
    // The record as the next start of the game would read it back.
    game::BagDataCenter Saved() const {
        game::BagDataCenter record;
        record.ReadDocument(SavedText());
        return record;
    }

    std::shared_ptr<engine::NativeBridgeRecorder> Sdk = std::make_shared<engine::NativeBridgeRecorder>();
    bool Online = true;
    std::vector<std::string> OpenedUrls;
};

} // namespace testing_support
