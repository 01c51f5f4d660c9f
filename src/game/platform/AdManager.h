#pragma once
// The game's one gateway to the phone's ad, analytics and remote-config SDK. Everything else asks this
// manager for interstitials, rewarded videos, events and remote values. Without an SDK every request still
// completes: videos pay at once and events are dropped, so no other code needs to know whether ads exist.

#include "engine/platform/NativeBridge.h"
#include "game/core/Singleton.h"
#include "game/core/Types.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class DesktopSdk;
class World;
} // namespace engine

namespace game {

class AdManager : public Singleton<AdManager> {
public:
    // The build's ad platform, set with the scene.
    game::Platform Platform = game::Platform::NoAD;
    // The SDK's entry point: its class, or the host activity on HMS; empty without an SDK.
    std::shared_ptr<engine::NativeHandle> jo;
    // Ads and analytics are live; cleared when the platform has no SDK or binding it failed.
    bool ad = true;
    // Seconds between two "time" interstitials.
    float GapInterTime = 15;
    // The remote value "Ad_Start": finished runs before which no interstitial is shown.
    int Ad_Start = 0;

    AdManager();

    // Binds the SDK for Platform and starts the remote-config fetch. A failure to bind leaves the manager
    // working as a build without ads and is raised again as engine::NativeError.
    void Init() override;

    void ShowBanner(const std::string& pos = "up");
    void CloseBanner();
    // Asks for an interstitial at a placement; held back by the cool-down ("time" only) and by Ad_Start.
    void ShowInterstitial(const std::string& type = "interval");
    // True without ads: a video "plays" at once there.
    bool IsVideoLoaded();
    // Plays a rewarded video; `action` is the reward, run on each "success" until the next request.
    void ShowVideo(std::function<void()> action);
    // Sends an analytics event; does nothing at all without ads.
    void LogEvent(const std::string& name, const std::optional<std::map<std::string, std::string>>& dic = {},
                  StageType stageType = StageType::FireBaseAndUM);
    // A remote value; empty without an SDK or when the SDK has none.
    std::string GetOnlineValue(const std::string& key);
    void PhoneShake(int millisecond);
    void SetConfigVersion(const std::string& version);
    void ShowSplash();
    // The store's rating prompt.
    void showGooglePlayAssess();

    // The SDK's answers, delivered by name to the object "AdManager".
    void AfterFetchConfig(const std::string& status);
    void AfterPlayVideo(const std::string& status);
    void AfterPlayInterstitial(const std::string& type);

    // Seconds left of the interstitial cool-down.
    float GapInter() const { return _gapInter; }

    // For desktop runs with the stand-in SDK: installs it on `world` and has the manager bind it. Call after
    // the start scene is loaded and before the first frame, when Init runs.
    static std::shared_ptr<engine::DesktopSdk> UseDesktopSdk(engine::World& world);

    void Update() override;
    void Read(engine::FieldReader& reader) override;

protected:
    void Awake() override;

private:
    void Bind();
    void GetValue();
    void LogAll();
    void FetchLater();

    std::function<void()> _videoCB;
    float _gapInter = 0;
};

} // namespace game
