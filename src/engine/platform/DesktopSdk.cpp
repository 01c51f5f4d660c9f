/*
 * Answers the game's static SDK calls from a table of methods and plays the SDK's side over time.
 * A handle passes each call to Answer, which picks a body by name and signature. Bodies change
 * state at once, but callbacks to the game are queued by Post against _clock. The ticker calls
 * Advance, which runs down the overlay and then sends the callbacks that are due, so none is sent
 * from inside the call that caused it.
 */
#include "engine/platform/DesktopSdk.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/World.h"
#include "engine/platform/Haptics.h"

#include <filesystem>
#include <fstream>

namespace engine {

namespace {

constexpr const char* NoArgs = "()V";
constexpr const char* OneString = "(Ljava/lang/String;)V";

class DesktopHandle : public NativeHandle {
public:
    DesktopHandle(std::shared_ptr<DesktopSdk> sdk, std::string className)
        : _sdk(std::move(sdk)), _className(std::move(className)) {}

    const std::string& ClassName() const override { return _className; }
    NativeValue CallStatic(const std::string& method, const std::string& signature,
                           const std::vector<NativeValue>& args) override {
        return _sdk->Answer(_className, method, signature, args);
    }

private:
    std::shared_ptr<DesktopSdk> _sdk;
    std::string _className;
};

// Advances the stand-in once a frame, after the frame's updates, on unscaled time: an ad on screen does not
// slow down with the game.
class DesktopSdkTicker : public WorldSystem {
public:
    explicit DesktopSdkTicker(World& world) : _world(world) {}
    void Attach(std::shared_ptr<DesktopSdk> sdk) { _sdk = std::move(sdk); }
    void LateFrame() override {
        if (_sdk) {
            _sdk->Advance(_world.GetTime().unscaledDeltaTime, _world);
        }
    }

private:
    World& _world;
    std::shared_ptr<DesktopSdk> _sdk;
};

// The reference points into `args`, so a body that keeps the text must copy it, as ShowBanner does
// by assigning. A missing argument throws from at().
const std::string& Text(const std::vector<NativeValue>& args, size_t i) {
    return std::get<std::string>(args.at(i));
}

std::filesystem::path DataFile(const char* name) {
    return Application::PersistentDataPath() / name;
}

} // namespace

std::shared_ptr<DesktopSdk> DesktopSdk::Install(World& world) {
    // FindClass and CurrentActivity call shared_from_this, which needs an object already owned by
    // a shared_ptr.
    auto sdk = std::make_shared<DesktopSdk>();
    world.System<DesktopSdkTicker>().Attach(sdk);
    NativeBridge::Install(sdk);
    return sdk;
}

std::shared_ptr<NativeHandle> DesktopSdk::FindClass(const std::string& className) {
    return std::make_shared<DesktopHandle>(shared_from_this(), className);
}

std::shared_ptr<NativeHandle> DesktopSdk::CurrentActivity() {
    return std::make_shared<DesktopHandle>(shared_from_this(), "DesktopActivity");
}

// A multimap because LogEvent has two forms told apart by signature. The table is built once and
// shared by all instances, so a body gets its DesktopSdk as an argument and captures none.
const std::multimap<std::string, DesktopSdk::Method>& DesktopSdk::Methods() {
    using Args = const std::vector<NativeValue>&;
    // Most methods answer nothing; this keeps their bodies to what they do.
    auto nothing = [](auto body) {
        return [body](DesktopSdk& s, Args a) {
            body(s, a);
            return NativeValue{};
        };
    };
    static const std::multimap<std::string, Method> methods = {
        {"FetchConfig", {NoArgs, nothing([](DesktopSdk& s, Args) { s.FetchConfig(); })}},
        {"ShowBanner", {OneString, nothing([](DesktopSdk& s, Args a) {
                            s._bannerShown = true;
                            s._bannerPosition = Text(a, 0);
                        })}},
        {"CloseBanner", {NoArgs, nothing([](DesktopSdk& s, Args) { s._bannerShown = false; })}},
        {"ShowInterstitial", {OneString, nothing([](DesktopSdk& s, Args a) {
                                  // A second ad while one is on screen is dropped, as phone SDKs do.
                                  if (!s.IsShowing()) {
                                      s.Show(OverlayKind::Interstitial, Text(a, 0), s.InterstitialSeconds);
                                  }
                              })}},
        {"ShowVideo", {NoArgs, nothing([](DesktopSdk& s, Args) {
                           if (s.IsShowing()) {
                               // A refused video still gets its AfterPlayVideo, unlike a refused
                               // interstitial, which gets no callback.
                               s.Post(0, "AfterPlayVideo", "busy");
                           } else {
                               s.Show(OverlayKind::RewardedVideo, "", s.VideoSeconds);
                           }
                       })}},
        {"isVideoLoaded", {"()Z", [](DesktopSdk& s, Args) { return NativeValue{s.VideoLoaded}; }}},
        {"GetOnlineValue",
         {"(Ljava/lang/String;)Ljava/lang/String;",
          [](DesktopSdk& s, Args a) {
              std::optional<std::string> v = s.OnlineValue(Text(a, 0));
              // An unknown key gives an empty NativeValue, which keeps it distinct from a key
              // whose value is an empty string.
              return v ? NativeValue{*v} : NativeValue{};
          }}},
        {"PhoneShake", {"(I)V", nothing([](DesktopSdk&, Args) { Haptics::LightImpact(); })}},
        {"LogEvent",
         {OneString, nothing([](DesktopSdk& s, Args a) { s.AppendEvent(Text(a, 0), nullptr, 0); })}},
        {"LogEvent", {"(Ljava/lang/String;Ljava/lang/String;I)V", nothing([](DesktopSdk& s, Args a) {
                          s.AppendEvent(Text(a, 0), &Text(a, 1), std::get<int32_t>(a.at(2)));
                      })}},
        {"SetConfigVersion",
         {OneString, nothing([](DesktopSdk& s, Args a) { s._configVersion = Text(a, 0); })}},
        {"showSplash", {NoArgs, nothing([](DesktopSdk&, Args) {})}},
        {"showGooglePlayAssess", {NoArgs, nothing([](DesktopSdk& s, Args) { ++s._ratingPrompts; })}},
    };
    return methods;
}

// The signature must match the table's text exactly; a known name with another signature throws
// NativeError just like an unknown name.
NativeValue DesktopSdk::Answer(const std::string& className, const std::string& method,
                               const std::string& signature, const std::vector<NativeValue>& args) {
    CheckJniSignature(signature, args);
    auto [first, last] = Methods().equal_range(method);
    for (auto it = first; it != last; ++it) {
        if (it->second.signature == signature) {
            return it->second.body(*this, args);
        }
    }
    throw NativeError(className + " has no static method " + method + signature);
}

void DesktopSdk::Post(double delay, std::string method, std::string text) {
    // Even a delay of 0 waits for Advance to send it; the due time counts from the clock as of the
    // last Advance.
    _pending.push_back({_clock + delay, std::move(method), std::move(text)});
}

void DesktopSdk::Show(OverlayKind kind, std::string placement, float seconds) {
    _overlay = {kind, std::move(placement), seconds, seconds};
}

// `skipped` matters to a video alone; an interstitial reports its placement either way. The
// overlay is cleared last, since its kind and placement are read for the callback.
void DesktopSdk::EndOverlay(bool skipped) {
    if (_overlay.Kind == OverlayKind::RewardedVideo) {
        Post(0, "AfterPlayVideo", skipped ? "skipped" : "success");
    } else if (_overlay.Kind == OverlayKind::Interstitial) {
        Post(0, "AfterPlayInterstitial", _overlay.Placement);
    }
    _overlay = {};
}

void DesktopSdk::Skip() {
    if (IsShowing()) {
        EndOverlay(true);
    }
}

void DesktopSdk::Advance(float seconds, World& world) {
    // The clock moves before the overlay ends, so a callback that EndOverlay posts with delay 0 is
    // due at exactly _clock and goes out in this same call.
    _clock += seconds;
    if (IsShowing()) {
        _overlay.Remaining -= seconds;
        if (_overlay.Remaining <= 0) {
            EndOverlay(false);
        }
    }
    // Due entries leave _pending before any is sent, so a receiver that calls the SDK again can
    // post without disturbing a loop over the list; what it posts waits for the next Advance.
    // Entries due together go in the order they were posted, not by due time.
    std::vector<Pending> due;
    std::erase_if(_pending, [&](Pending& p) {
        if (p.due > _clock) {
            return false;
        }
        due.push_back(std::move(p));
        return true;
    });
    for (Pending& p : due) {
        world.SendMessage(CallbackObject, std::move(p.method), std::move(p.text));
    }
}

// The values are replaced right here, and only the callback waits FetchSeconds, so OnlineValue can
// return new values before AfterFetchConfig arrives. With no file the fetch succeeds and leaves no
// values.
void DesktopSdk::FetchConfig() {
    std::filesystem::path file = DataFile(RemoteConfigFile);
    // With an error code, exists returns false instead of throwing, so a path that cannot be
    // checked counts as a missing file.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        _remoteValues.clear();
        Post(FetchSeconds, "AfterFetchConfig", "success");
        return;
    }
    Json values = ReadJsonFile(file.string());
    if (!values.is_object()) {
        Log::Warning(file.string() + ": remote values must be one JSON object; keeping the old ones");
        Post(FetchSeconds, "AfterFetchConfig", "failed");
        return;
    }
    // Cleared only once the new content is known to be an object, so a failed fetch keeps the old
    // values.
    _remoteValues.clear();
    for (const auto& [key, value] : values.items()) {
        // Strings are stored bare, since dump would add quotes; other values become their JSON
        // text, so 3 is kept as "3" and true as "true".
        _remoteValues[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    Post(FetchSeconds, "AfterFetchConfig", "success");
}

std::optional<std::string> DesktopSdk::OnlineValue(const std::string& key) const {
    auto it = _remoteValues.find(key);
    if (it == _remoteValues.end()) {
        return std::nullopt;
    }
    return it->second;
}

// Null `parameters` marks the one-argument LogEvent: the line then holds the event name alone, and
// `stage` is ignored.
void DesktopSdk::AppendEvent(const std::string& name, const std::string* parameters, int stage) const {
    Json line = {{"event", name}};
    if (parameters) {
        // Parsing with exceptions off gives a discarded value on bad input. Thus {"level":3} is
        // nested as an object, while level=3 is kept as a plain string.
        Json parsed = Json::parse(*parameters, nullptr, false);
        line["params"] = parsed.is_discarded() ? Json(*parameters) : parsed;
        line["stage"] = stage;
    }
    std::filesystem::path file = DataFile(EventsFile);
    std::error_code ec;
    // The error code is not looked at: without the directory the file fails to open, and the
    // stream test below logs that.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line.dump() << '\n';
    if (!out) {
        Log::Warning("cannot append an analytics event to " + file.string());
    }
}

} // namespace engine
