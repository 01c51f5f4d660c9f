/*
 * Plays one looping music track and any number of overlapping effects through AudioSource
 * components on the manager's own object. Init builds the name table and adds the music player;
 * the public calls look a clip up by name and pass it to a private overload that checks the
 * player's switches. Effects reuse idle players and add new ones when all are busy. Names
 * containing "Cut" or "Gold" must first pass a time gate that a delayed routine opens again.
 */
#include "game/platform/AudioManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "game/config/ConfigManager.h"
#include "game/data/DataManager.h"

namespace game {

namespace {
// Four players already busy with one clip ahead of any free one: a fifth request is dropped.
constexpr int MaxPlayersPerClip = 3;
} // namespace

void AudioManager::Read(engine::FieldReader& reader) {
    audioClipArray = reader.Assets<engine::AudioClip>("audioClipArray");
}

void AudioManager::Init() {
    // The table is static and outlives any one manager, so entries from an earlier one must go or
    // their names would count as duplicates.
    audioDic.clear();
    for (const auto& clip : audioClipArray) {
        if (!clip) {
            continue;
        }
        if (!audioDic.emplace(clip->Name(), clip).second) {
            // The table is add-only: a second clip under one name stops the set-up here, as a broken asset.
            engine::Log::Error("AudioManager: duplicate clip name " + clip->Name());
            return;
        }
    }
    // The effect methods start at index 1 to leave the music alone, so this must be the first
    // AudioSource on the object.
    bgm = GetGameObject().AddComponent<engine::AudioSource>();
    engine::AudioListener::SetVolume(DataManager::I().DataCenter.Sound ? 1.0f : 0.0f);
}

// An empty or unknown name gives null, which callers take as nothing to do; nothing is logged for
// it.
std::shared_ptr<engine::AudioClip> AudioManager::Find(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    auto it = audioDic.find(name);
    return it == audioDic.end() ? nullptr : it->second;
}

void AudioManager::PlayBGM(const std::string& name) {
    engine::Log::Info("PlayBGM " + name);
    if (auto clip = Find(name)) {
        PlayBGM(clip);
    }
}

void AudioManager::StopBGM(const std::string& name) {
    engine::Log::Info("StopBGM " + name);
    if (auto clip = Find(name)) {
        StopBGM(clip);
    }
}

void AudioManager::PlayEffect(const std::string& name) {
    const GameTuning& tuning = ConfigManager::I().SOConfig();
    // The gate belongs to the word, not the clip: all names with "Cut" share one. With
    // SawAudioTime at 0.1, three requests within 0.1 seconds let only the first through. It closes
    // before the clip is looked up, so an unknown name closes it too.
    if (name.find("Cut") != std::string::npos) {
        if (!canShow) {
            return;
        }
        canShow = false;
        DealyShow(tuning.SawAudioTime);
    }
    if (name.find("Gold") != std::string::npos) {
        if (!goldCanShow) {
            return;
        }
        goldCanShow = false;
        DealyGoldShow(tuning.GoldAudioTime);
    }
    if (auto clip = Find(name)) {
        PlayEffect(clip);
    }
}

void AudioManager::StopEffect(const std::string& name) {
    engine::Log::Info("StopEffect " + name);
    if (auto clip = Find(name)) {
        StopEffect(clip);
    }
}

void AudioManager::PlayBGM(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* music = bgm.Get();
    // Music already playing is never replaced: another track needs StopBGM first. The null test on
    // the player covers calls made before Init has added it.
    if (!DataManager::I().DataCenter.Music || !clip || !music || music->IsPlaying()) {
        return;
    }
    music->SetClip(clip);
    music->SetLoop(true);
    music->SetVolume(0.8f);
    music->Play();
}

void AudioManager::StopBGM(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip && bgm) {
        bgm->Stop();
    }
}

void AudioManager::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!DataManager::I().DataCenter.Sound || !clip) {
        return;
    }
    // Fetched anew on each call, because earlier effects may have added players.
    std::vector<engine::AudioSource*> sources = GetGameObject().GetComponents<engine::AudioSource>();
    int sameClip = 0;
    for (size_t i = 1; i < sources.size(); ++i) {
        engine::AudioSource* source = sources[i];
        // The first idle player in order takes the clip, so the count below only covers busy
        // players that come before it.
        if (!source->IsPlaying()) {
            source->SetClip(clip);
            source->SetLoop(false);
            source->SetVolume(1);
            source->Play();
            return;
        }
        // The counter rises only on a match: with four busy players on this clip it reaches 4,
        // exceeds 3, and the request is dropped. Three on this clip and others on different clips
        // still lead to a new player.
        if (source->Clip() == clip && ++sameClip > MaxPlayersPerClip) {
            return;
        }
    }
    // Players added here stay on the object for reuse, so their number settles at the most effects
    // played at once.
    engine::AudioSource* added = GetGameObject().AddComponent<engine::AudioSource>();
    added->SetClip(clip);
    added->SetLoop(false);
    added->Play();
}

void AudioManager::StopEffect(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) {
        return;
    }
    std::vector<engine::AudioSource*> sources = GetGameObject().GetComponents<engine::AudioSource>();
    for (size_t i = 1; i < sources.size(); ++i) {
        // Stops each player busy with this clip, since several copies can overlap; idle players
        // may still hold it and are passed over.
        if (sources[i]->IsPlaying() && sources[i]->Clip() == clip) {
            sources[i]->Stop();
        }
    }
}

// Opens the cutting gate once after the delay. PlayEffect closes the gate before calling this, so
// at most one such routine is waiting at a time.
void AudioManager::DealyShow(float seconds) {
    StartRoutine(seconds, [this] { canShow = true; });
}

void AudioManager::DealyGoldShow(float seconds) {
    StartRoutine(seconds, [this] { goldCanShow = true; });
}

} // namespace game
