/*
 * Passes ad, event and remote-config requests to a native SDK and handles the answers it sends
 * back as named messages. Init schedules the config fetch and then has Bind choose the handle `jo`
 * from Platform; from there `jo` decides whether a native call is made and `ad` whether the game
 * behaves as a build with ads. Videos and interstitials are asynchronous: the request returns at
 * once, and the reward or the new cool-down waits for the matching After... message. Without ads
 * those effects happen inside the request itself.
 */
#include "game/platform/AdManager.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopSdk.h"
#include "game/data/DataManager.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace game {

namespace {

constexpr const char* SdkClass = "com.brivo.general.ad.AdSDK";
constexpr float FetchDelaySeconds = 3;

// JNI signatures: the types in brackets must match the arguments passed, in order, and the letter
// after them is the return type, V for void and Z for bool.
constexpr const char* NoArgs = "()V";
constexpr const char* OneString = "(Ljava/lang/String;)V";
constexpr const char* StringToString = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* EventWithParameters = "(Ljava/lang/String;Ljava/lang/String;I)V";

// Event parameters as one compact JSON object of texts; text that is not UTF-8 raises nlohmann's error.
const auto _serializer = [](const std::map<std::string, std::string>& dic) {
    return nlohmann::json(dic).dump();
};

void Log(const std::string& line) {
    engine::Log::Info(line);
}

// A decimal 32-bit integer with optional surrounding blanks and sign, as remote values are written.
std::optional<int> ParseInt(const std::string& text) {
    const char* blanks = " \t\n\v\f\r";
    // Trims by position without copying: for " -42 " first is 1 and last is 3, so the view covers
    // the three characters "-42". Text of blanks alone has no first position and gives nothing.
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::nullopt;
    }
    size_t last = text.find_last_not_of(blanks);
    std::string_view digits(text.data() + first, last - first + 1);
    bool negative = digits.front() == '-';
    if (negative || digits.front() == '+') {
        digits.remove_prefix(1);
    }
    // from_chars accepts a minus sign itself, so without this check "--5" or "+-5" would pass
    // after the first sign was removed. It also rejects a lone sign and blanks after the sign.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
        return std::nullopt;
    }
    // Parsed in 64 bits so the range is checked after the sign is applied: "-2147483648" is
    // accepted, though its digits alone exceed INT32_MAX, while "2147483648" is refused.
    int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing must use up the whole view, so "12a" and "1.5" are refused instead of being read as
    // 12 and 1.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Matches the whole name, case included; an unknown name gives nothing, and Read then keeps the
// platform it had.
std::optional<game::Platform> PlatformFromName(const std::string& name) {
    const std::pair<const char*, game::Platform> names[] = {{"NoAD", game::Platform::NoAD},
                                                            {"GooglePlay", game::Platform::GooglePlay},
                                                            {"AppStore", game::Platform::AppStore},
                                                            {"HMS", game::Platform::HMS}};
    for (const auto& [text, value] : names) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

// The SDK's answers come in through message delivery; an error the native side raises while one is handled
// (a reward that logs an event, a value read) ends that answer only, as it would end any other callback.
template <class F>
void Guarded(const char* what, F f) {
    try {
        f();
    } catch (const engine::NativeError& e) {
        engine::Log::Error(std::string(what) + ": " + e.what());
    }
}

} // namespace

AdManager::AdManager() {
    // The names registered here are the ones the SDK sends to, so they must not change with the
    // methods. The first two handlers can reach native calls and are guarded; the interstitial
    // handler only sets a number.
    DeclareMessage("AfterFetchConfig", [this](const std::string& s) {
        Guarded("AfterFetchConfig", [&] { AfterFetchConfig(s); });
    });
    DeclareMessage("AfterPlayVideo",
                   [this](const std::string& s) { Guarded("AfterPlayVideo", [&] { AfterPlayVideo(s); }); });
    DeclareMessage("AfterPlayInterstitial", [this](const std::string& s) { AfterPlayInterstitial(s); });
}

void AdManager::Awake() {
    Singleton<AdManager>::Awake();
    // The SDK calls back by object name, so the registered manager answers to "AdManager" wherever it sits.
    if (Registered() == this) {
        GetGameObject().SetName("AdManager");
    }
}

void AdManager::Read(engine::FieldReader& reader) {
    // Scene data may give the platform as text, matched by name here, or in another form, which
    // goes to ReadEnum.
    if (reader.Has("Platform") && reader.Raw()["Platform"].is_string()) {
        std::string name;
        reader.Read("Platform", name);
        if (std::optional<game::Platform> p = PlatformFromName(name)) {
            Platform = *p;
        } else {
            engine::Log::Warning("AdManager: unknown Platform " + name);
        }
    } else {
        reader.ReadEnum("Platform", Platform);
    }
    reader.Read("GapInterTime", GapInterTime);
}

void AdManager::Init() {
    Log("当前场景值" + std::to_string(engine::SceneManager::ActiveScene().buildIndex));
    // Scheduled before Bind, which may raise an error. The routine tests `jo` only when it fires,
    // so after a failed bind it does nothing.
    FetchLater();
    Bind();
    if (ad) {
        Log(std::string("Get jc") + (jo ? "False" : "True"));
        Log("Get jo success");
    } else {
        Log("No Ad");
        // Plays the SDK's answer locally: the pending fetch is cancelled, and since `jo` is empty
        // no remote value is read and Ad_Start stays as it was.
        AfterFetchConfig("success");
    }
}

void AdManager::FetchLater() {
    // Runs once after the delay, unless AfterFetchConfig stops it first. The call is guarded
    // because it runs outside Init, where no caller would catch a native error.
    StartRoutine(FetchDelaySeconds, [this] {
        if (jo) {
            Guarded("FetchConfig", [&] { jo->CallStaticVoid("FetchConfig", NoArgs); });
        }
    });
}

void AdManager::Bind() {
    try {
        switch (Platform) {
        case game::Platform::GooglePlay:
            jo = engine::NativeBridge::Current()->FindClass(SdkClass);
            break;
        case game::Platform::HMS:
            // On HMS the calls go to the host activity instead of the SDK class, so both must
            // offer the same static methods.
            jo = engine::NativeBridge::Current()->CurrentActivity();
            break;
        case game::Platform::NoAD:
        case game::Platform::AppStore:
            jo.reset();
            ad = false;
            break;
        }
    } catch (const engine::NativeError&) {
        // State is put in order before the error goes on: with `jo` empty and `ad` false, later
        // requests take the path without ads even though Init was cut short.
        jo.reset();
        ad = false;
        throw;
    }
}

void AdManager::ShowBanner(const std::string& pos) {
    Log("ShowBanner");
    if (jo) {
        jo->CallStaticVoid("ShowBanner", OneString, {pos});
    }
}

void AdManager::CloseBanner() {
    Log("CloseBanner");
    if (jo) {
        jo->CallStaticVoid("CloseBanner", NoArgs);
    }
}

void AdManager::ShowInterstitial(const std::string& type) {
    // Only "time" requests respect the cool-down; other placements pass it, but every type must
    // pass the Ad_Start check below. With Ad_Start 3, a GameTime of 2 shows nothing and 3 goes on.
    if (type == "time" && _gapInter > 0) {
        return;
    }
    if (DataManager::I().DataCenter.GameTime < Ad_Start) {
        return;
    }
    if (!ad) {
        // Without ads the cool-down restarts as if one had been shown, so the game paces the same.
        _gapInter = GapInterTime;
        return;
    }
    Log("ShowInterstitial " + type);
    if (jo) {
        // The cool-down is not restarted here but in AfterPlayInterstitial, when the SDK reports
        // back.
        jo->CallStaticVoid("ShowInterstitial", OneString, {type});
    }
}

bool AdManager::IsVideoLoaded() {
    if (!ad) {
        return true;
    }
    // Until Init has bound the SDK, `ad` is still true and `jo` is empty, so the answer is false.
    return jo && jo->CallStaticBool("isVideoLoaded", "()Z");
}

void AdManager::ShowVideo(std::function<void()> action) {
    // Stored before anything else, because without ads AfterPlayVideo runs the reward within this
    // same call. An empty action is allowed and simply pays nothing.
    _videoCB = std::move(action);
    if (!ad) {
        AfterPlayVideo("success");
        return;
    }
    Log("ShowVideo");
    if (jo) {
        jo->CallStaticVoid("ShowVideo", NoArgs);
    }
}

void AdManager::AfterPlayVideo(const std::string& status) {
    Log("AfterPlayVideo" + status);
    if (status == "success" && _videoCB) {
        // The reward may ask for the next video, which replaces the stored callback while it runs.
        std::function<void()> reward = _videoCB;
        reward();
    }
}

void AdManager::AfterPlayInterstitial(const std::string&) {
    _gapInter = GapInterTime;
}

void AdManager::LogEvent(const std::string& name,
                         const std::optional<std::map<std::string, std::string>>& dic, StageType stageType) {
    if (!ad) {
        return;
    }
    // No map and an empty map differ: the first uses the one-string call, the second still sends
    // JSON, "{}", with the stage type.
    if (!dic) {
        Log("LogEvent " + name);
        if (jo) {
            jo->CallStaticVoid("LogEvent", OneString, {name});
        }
        return;
    }
    std::string json = _serializer(*dic);
    Log("LogEvent " + name + " " + json);
    if (jo) {
        jo->CallStaticVoid("LogEvent", EventWithParameters, {name, json, static_cast<int32_t>(stageType)});
    }
}

std::string AdManager::GetOnlineValue(const std::string& key) {
    std::string result;
    if (jo) {
        // A missing value becomes an empty string, which ParseInt refuses, so callers that parse
        // it keep their default.
        result = jo->CallStaticString("GetOnlineValue", StringToString, {key}).value_or("");
    }
    Log("GetOnlineValue " + key + " " + result);
    return result;
}

void AdManager::PhoneShake(int millisecond) {
    Log("PhoneShake " + std::to_string(millisecond));
    if (ad && jo) {
        jo->CallStaticVoid("PhoneShake", "(I)V", {int32_t{millisecond}});
    }
}

void AdManager::SetConfigVersion(const std::string& version) {
    Log("SetConfigVersion " + version);
    if (jo) {
        jo->CallStaticVoid("SetConfigVersion", OneString, {version});
    }
}

void AdManager::ShowSplash() {
    Log("showSplash");
    if (jo) {
        jo->CallStaticVoid("showSplash", NoArgs);
    }
}

void AdManager::showGooglePlayAssess() {
    Log("showGooglePlayAssess");
    if (jo) {
        jo->CallStaticVoid("showGooglePlayAssess", NoArgs);
    }
}

void AdManager::AfterFetchConfig(const std::string& status) {
    // Any answer, even a failure, cancels the routines still waiting, so a fetch that has not
    // fired yet will not go out.
    StopAllRoutines();
    Log("AfterFetchConfig " + status);
    if (status != "success") {
        return;
    }
    if (jo && ad) {
        GetValue();
    }
    Log("AfterGetValue");
}

void AdManager::GetValue() {
    // HMS builds keep their default values.
    if (Platform == game::Platform::HMS) {
        return;
    }
    std::string text = GetOnlineValue("Ad_Start");
    Log("Ad_Start " + text);
    // A value that is empty or not a 32-bit integer leaves the current Ad_Start untouched.
    if (std::optional<int> value = ParseInt(text)) {
        Ad_Start = *value;
    }
    LogAll();
}

void AdManager::LogAll() {
    Log("Ad_Start : " + std::to_string(Ad_Start));
}

void AdManager::Update() {
    // Counts down in frame time and may stop slightly below zero, which is why the test in
    // ShowInterstitial is "> 0" and not a comparison with zero.
    if (_gapInter > 0) {
        _gapInter -= engine::Time::DeltaTime();
    }
}

std::shared_ptr<engine::DesktopSdk> AdManager::UseDesktopSdk(engine::World& world) {
    std::shared_ptr<engine::DesktopSdk> sdk = engine::DesktopSdk::Install(world);
    AdManager& manager = I();
    // Bind finds no SDK for these two platforms, so they are switched to one that does. HMS is
    // left alone and still binds the activity. This must come before Init, which reads Platform
    // once.
    if (manager.Platform == game::Platform::NoAD || manager.Platform == game::Platform::AppStore) {
        manager.Platform = game::Platform::GooglePlay;
    }
    return sdk;
}

} // namespace game
