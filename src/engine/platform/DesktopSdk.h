#pragma once
// A stand-in for the phone's ad, analytics and remote-config SDK, so desktop runs behave like phone runs:
// interstitials and rewarded videos are full-screen overlays for a few seconds (the window draws them, and a
// video can be skipped), the SDK answers through World::SendMessage, remote values come from a JSON file in
// the data directory and analytics events are appended there as JSON lines.

#include "engine/platform/NativeBridge.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

class DesktopSdk : public NativeBridge, public std::enable_shared_from_this<DesktopSdk> {
public:
    enum class OverlayKind { None, Interstitial, RewardedVideo };
    // What covers the screen now.
    struct Overlay {
        OverlayKind Kind = OverlayKind::None;
        // The interstitial's placement; empty for a video.
        std::string Placement;
        float Duration = 0;
        float Remaining = 0;
    };

    // Remote values: one JSON object of key to value in the data directory.
    static constexpr const char* RemoteConfigFile = "remote-config.json";
    // Analytics events, one JSON object a line, appended in the data directory.
    static constexpr const char* EventsFile = "sdk-events.jsonl";

    // Seconds an interstitial and a rewarded video stay on screen, and before a fetch answers.
    float InterstitialSeconds = 3;
    float VideoSeconds = 5;
    float FetchSeconds = 0.5f;
    // The scene object that the SDK's answers are addressed to.
    std::string CallbackObject = "AdManager";
    // The answer of "isVideoLoaded".
    bool VideoLoaded = true;

    // Makes a new stand-in the installed bridge, advanced by `world` once a frame on real time.
    static std::shared_ptr<DesktopSdk> Install(World& world);

    // Any class name finds the stand-in, and so does the activity: it plays whichever SDK the game asks for.
    std::shared_ptr<NativeHandle> FindClass(const std::string& className) override;
    std::shared_ptr<NativeHandle> CurrentActivity() override;

    const Overlay& CurrentOverlay() const { return _overlay; }
    bool IsShowing() const { return _overlay.Kind != OverlayKind::None; }
    bool BannerShown() const { return _bannerShown; }
    const std::string& BannerPosition() const { return _bannerPosition; }
    const std::string& ConfigVersion() const { return _configVersion; }
    int RatingPrompts() const { return _ratingPrompts; }

    // Ends the overlay now: a rewarded video reports "skipped" and pays nothing; an interstitial closes as
    // if it had run to the end.
    void Skip();
    // Moves the overlay and the pending answers on by `seconds`, sending those that fall due to `world`.
    void Advance(float seconds, World& world);

    // The SDK's side of a static call.
    NativeValue Answer(const std::string& className, const std::string& method, const std::string& signature,
                       const std::vector<NativeValue>& args);

private:
    struct Method {
        std::string signature;
        std::function<NativeValue(DesktopSdk&, const std::vector<NativeValue>&)> body;
    };
    struct Pending {
        double due;
        std::string method, text;
    };
    static const std::multimap<std::string, Method>& Methods();
    void Post(double delay, std::string method, std::string text);
    void Show(OverlayKind kind, std::string placement, float seconds);
    void EndOverlay(bool skipped);
    void FetchConfig();
    std::optional<std::string> OnlineValue(const std::string& key) const;
    void AppendEvent(const std::string& name, const std::string* parameters, int stage) const;

    Overlay _overlay;
    double _clock = 0;
    std::vector<Pending> _pending;
    std::map<std::string, std::string> _remoteValues;
    bool _bannerShown = false;
    std::string _bannerPosition;
    std::string _configVersion;
    int _ratingPrompts = 0;
};

} // namespace engine
