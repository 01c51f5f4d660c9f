#pragma once
// Background music and named sound effects, under the player's Sound and Music switches, with the cutting
// and gold sounds throttled because many cubes can ask for them in one frame.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/core/Singleton.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

class AudioManager : public Singleton<AudioManager> {
public:
    // Every clip the game can play, set in the scene; each clip's name is its key.
    std::vector<std::shared_ptr<engine::AudioClip>> audioClipArray;

    // Builds the table and the music player, and sets the global volume from the Sound switch.
    void Init() override;
    void PlayBGM(const std::string& name);
    void StopBGM(const std::string& name);
    void PlayEffect(const std::string& name);
    void StopEffect(const std::string& name);

    // The music player; null before Init.
    static engine::AudioSource* Music() { return bgm.Get(); }
    bool CanShow() const { return canShow; }
    bool GoldCanShow() const { return goldCanShow; }

    void Read(engine::FieldReader& reader) override;

private:
    void PlayBGM(const std::shared_ptr<engine::AudioClip>& clip);
    void StopBGM(const std::shared_ptr<engine::AudioClip>& clip);
    void PlayEffect(const std::shared_ptr<engine::AudioClip>& clip);
    void StopEffect(const std::shared_ptr<engine::AudioClip>& clip);
    static std::shared_ptr<engine::AudioClip> Find(const std::string& name);
    void DealyShow(float seconds);
    void DealyGoldShow(float seconds);

    static inline std::map<std::string, std::shared_ptr<engine::AudioClip>> audioDic;
    static inline engine::Handle<engine::AudioSource> bgm;
    bool canShow = true;
    bool goldCanShow = true;
};

} // namespace game
