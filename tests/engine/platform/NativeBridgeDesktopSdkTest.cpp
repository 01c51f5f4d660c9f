#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/platform/DesktopSdk.h"
#include "engine/platform/Haptics.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace engine;

namespace {

constexpr const char* OneString = "(Ljava/lang/String;)V";
constexpr const char* StringAnswer = "(Ljava/lang/String;)Ljava/lang/String;";

// Stands where the game's ad manager stands: hears the SDK's answers by name.
class Answers : public Behaviour {
public:
    // Answers in order of arrival, each as method name, space, text, for example "AfterPlayVideo
    // success".
    std::vector<std::string> Heard;
    Answers() {
        for (const char* method : {"AfterPlayVideo", "AfterPlayInterstitial", "AfterFetchConfig"}) {
            // The lambda copies the pointer, not the characters; that holds because the names are
            // string literals, which outlive the component.
            DeclareMessage(
                method, [this, method](const std::string& text) { Heard.push_back(method + (" " + text)); });
        }
    }
};

class DesktopSdkTest : public ::testing::Test {
protected:
    // The data path is set first so that the SDK's files belong to this test's own folder.
    // FindClass goes through the installed bridge, so it has to follow Install: with no bridge the
    // lookup throws NativeError.
    DesktopSdkTest() {
        Application::SetPersistentDataPath(Data.Path());
        Sdk = DesktopSdk::Install(World);
        Receiver = GameObject::Create("AdManager")->AddComponent<Answers>();
        Handle = NativeBridge::Current()->FindClass("com.example.Sdk");
    }
    // Without this the next test would start with this SDK still installed. The members are
    // destroyed after this body, so Sdk still holds the object while it is being uninstalled.
    ~DesktopSdkTest() override { NativeBridge::Install(nullptr); }

    // Turns seconds into whole frames at 60 a second, rounded to the nearest: 0.05 s gives 3
    // frames and 0.2 s gives 12.
    void RunSeconds(double seconds) {
        for (int frames = static_cast<int>(seconds * 60 + 0.5); frames > 0; --frames) {
            World.RunHeadlessFrame();
        }
    }
    // Reads the file afresh on each call. A file that does not exist gives an empty list, because
    // the first getline fails.
    std::vector<std::string> EventLines() const {
        std::ifstream in(Data.Path() / DesktopSdk::EventsFile);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // Declared first and so destroyed last: the folder outlives the world and the SDK reference
    // below.
    testing_support::TempDir Data;
    engine::World World;
    std::shared_ptr<DesktopSdk> Sdk;
    Answers* Receiver;
    std::shared_ptr<NativeHandle> Handle;
};

TEST_F(DesktopSdkTest, ARewardedVideoCoversTheScreenForItsLengthAndThenReportsSuccess) {
    EXPECT_EQ(NativeBridge::Current(), Sdk);
    EXPECT_TRUE(Handle->CallStaticBool("isVideoLoaded", "()Z"));
    Handle->CallStaticVoid("ShowVideo", "()V");
    ASSERT_EQ(Sdk->CurrentOverlay().Kind, DesktopSdk::OverlayKind::RewardedVideo);
    // Stops about six frames before the end. The 12 frames that follow then pass the end by about
    // six, so rounding to whole frames cannot decide the result.
    RunSeconds(Sdk->VideoSeconds - 0.1);
    EXPECT_TRUE(Sdk->IsShowing());
    EXPECT_TRUE(Receiver->Heard.empty());
    RunSeconds(0.2);
    EXPECT_FALSE(Sdk->IsShowing());
    EXPECT_EQ(Receiver->Heard, std::vector<std::string>{"AfterPlayVideo success"});
}

TEST_F(DesktopSdkTest, ASkippedVideoReportsAFailureAndASecondRequestMeanwhileIsBusy) {
    Handle->CallStaticVoid("ShowVideo", "()V");
    RunSeconds(1);
    // The second request is answered at once with "busy" and leaves the first video running, so
    // Skip ends the first one. That is why "busy" comes before "skipped" in the list.
    Handle->CallStaticVoid("ShowVideo", "()V");
    Sdk->Skip();
    RunSeconds(0.05);
    EXPECT_FALSE(Sdk->IsShowing());
    EXPECT_EQ(Receiver->Heard, (std::vector<std::string>{"AfterPlayVideo busy", "AfterPlayVideo skipped"}));
}

TEST_F(DesktopSdkTest, AnInterstitialShowsItsPlacementAndReportsItBackWhenItCloses) {
    Handle->CallStaticVoid("ShowInterstitial", OneString, {std::string("finish")});
    // Unlike a second video, a second interstitial gets no answer of its own: the list below holds
    // the first placement alone.
    Handle->CallStaticVoid("ShowInterstitial", OneString, {std::string("time")});
    EXPECT_EQ(Sdk->CurrentOverlay().Kind, DesktopSdk::OverlayKind::Interstitial);
    EXPECT_EQ(Sdk->CurrentOverlay().Placement, "finish") << "a second ad while one shows is dropped";
    RunSeconds(Sdk->InterstitialSeconds + 0.1);
    EXPECT_EQ(Receiver->Heard, std::vector<std::string>{"AfterPlayInterstitial finish"});
}

TEST_F(DesktopSdkTest, AFetchAnswersShortlyAfterWithTheValuesOfTheRemoteFile) {
    // Values come back as text whatever their JSON type: the number 2 reads as "2", and the string
    // loses its quotes.
    Data.Write(DesktopSdk::RemoteConfigFile, R"({"Ad_Start": 2, "Greeting": "hi"})");
    Handle->CallStaticVoid("FetchConfig", "()V");
    RunSeconds(Sdk->FetchSeconds + 0.05);
    EXPECT_EQ(Receiver->Heard, std::vector<std::string>{"AfterFetchConfig success"});
    EXPECT_EQ(Handle->CallStaticString("GetOnlineValue", StringAnswer, {std::string("Ad_Start")}), "2");
    EXPECT_EQ(Handle->CallStaticString("GetOnlineValue", StringAnswer, {std::string("Greeting")}), "hi");
    EXPECT_EQ(Handle->CallStaticString("GetOnlineValue", StringAnswer, {std::string("Other")}), std::nullopt);

    // The array is left open, so the file cannot be parsed. The earlier success is still in the
    // list, which is why the check looks at its last entry.
    Data.Write(DesktopSdk::RemoteConfigFile, "[1, 2");
    Handle->CallStaticVoid("FetchConfig", "()V");
    RunSeconds(Sdk->FetchSeconds + 0.05);
    EXPECT_EQ(Receiver->Heard.back(), "AfterFetchConfig failed");
    EXPECT_EQ(Handle->CallStaticString("GetOnlineValue", StringAnswer, {std::string("Ad_Start")}), "2")
        << "a damaged file keeps the values of the last good fetch";
}

// A missing file is not treated like a damaged one: the fetch reports success and a lookup answers
// null.
TEST_F(DesktopSdkTest, WithoutARemoteFileAFetchSucceedsWithNoValues) {
    Handle->CallStaticVoid("FetchConfig", "()V");
    RunSeconds(Sdk->FetchSeconds + 0.05);
    EXPECT_EQ(Receiver->Heard, std::vector<std::string>{"AfterFetchConfig success"});
    EXPECT_EQ(Handle->CallStaticString("GetOnlineValue", StringAnswer, {std::string("Ad_Start")}),
              std::nullopt);
}

TEST_F(DesktopSdkTest, EventsAreAppendedAsJsonLines) {
    Handle->CallStaticVoid("LogEvent", OneString, {std::string("lv_1_start")});
    // The long form takes its second argument as JSON text and stores it as a nested object, not
    // as a quoted string; the integer becomes "stage". The short form above writes neither key.
    Handle->CallStaticVoid("LogEvent", "(Ljava/lang/String;Ljava/lang/String;I)V",
                           {std::string("shop"), std::string(R"({"a":"1"})"), int32_t{3}});
    std::vector<std::string> lines = EventLines();
    // Stops the test here on a wrong count, since the lines are indexed below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0]), nlohmann::json({{"event", "lv_1_start"}}));
    EXPECT_EQ(nlohmann::json::parse(lines[1]),
              nlohmann::json({{"event", "shop"}, {"params", {{"a", "1"}}}, {"stage", 3}}));
}

TEST_F(DesktopSdkTest, BannerRatingVersionAndVibrationAreKeptOrPassedOn) {
    int taps = 0;
    // The handler refers to a local variable, so it has to be removed again before the test
    // returns.
    Haptics::SetHandler([&] { ++taps; });
    Handle->CallStaticVoid("ShowBanner", OneString, {std::string("up")});
    EXPECT_TRUE(Sdk->BannerShown());
    EXPECT_EQ(Sdk->BannerPosition(), "up");
    Handle->CallStaticVoid("CloseBanner", "()V");
    EXPECT_FALSE(Sdk->BannerShown());
    Handle->CallStaticVoid("SetConfigVersion", OneString, {std::string("7")});
    EXPECT_EQ(Sdk->ConfigVersion(), "7");
    Handle->CallStaticVoid("showGooglePlayAssess", "()V");
    EXPECT_EQ(Sdk->RatingPrompts(), 1);
    // Nothing is checked afterwards: the call just has to be accepted, since an exception would
    // fail the test.
    Handle->CallStaticVoid("showSplash", "()V");
    Handle->CallStaticVoid("PhoneShake", "(I)V", {int32_t{40}});
    EXPECT_EQ(taps, 1);
    Haptics::SetHandler(nullptr);
}

// The first call has an unknown name. The other two have known names and signatures that fit their
// own arguments, but not the form the method takes, so a check of arguments against signature
// alone would let them through.
TEST_F(DesktopSdkTest, AMissingMethodOrAWrongSignatureIsANativeError) {
    EXPECT_THROW(Handle->CallStaticVoid("ShowRewardedVideo", "()V"), NativeError);
    EXPECT_THROW(Handle->CallStaticVoid("ShowBanner", "()V"), NativeError);
    EXPECT_THROW(Handle->CallStaticVoid("LogEvent", "(Ljava/lang/String;I)V", {std::string("e"), int32_t{3}}),
                 NativeError);
    EXPECT_NO_THROW(NativeBridge::Current()->CurrentActivity()->CallStaticVoid("showSplash", "()V"));
}

} // namespace
