/*
 * Pins down the ad manager's rules without a Java VM, using a bridge that records class lookups
 * and static calls instead of making them. A test loads a scene that holds the manager, calls
 * Init, and then plays the SDK's part by sending the manager messages or calling its answer
 * methods directly. Delays and cool-downs are crossed by running frames, counted at 60 to the
 * second. Results are read from the recorded calls, the captured log and the manager's fields. The
 * last test replaces the recorder with the desktop SDK and follows its answers through a whole
 * run.
 */
#include "GameTestWorld.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/DesktopSdk.h"
#include "engine/platform/NativeBridgeRecorder.h"
#include "game/data/DataManager.h"
#include "game/platform/AdManager.h"
#include "support/LogCapture.h"

using engine::NativeBridgeRecorder;
using engine::NativeValue;
using game::AdManager;
using testing_support::LogCapture;
using Call = NativeBridgeRecorder::Call;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* Sdk = "com.brivo.general.ad.AdSDK";

// Makes a std::string first, so that an expected argument is built from text and not from a char
// pointer.
NativeValue S(const char* text) {
    return std::string(text);
}

class AdManagerTest : public game_tests::GameTestWorld {
protected:
    // The recorder is created by its member initializer, which runs before this body, so there is
    // a bridge to install. It is in place before any scene loads.
    AdManagerTest() { engine::NativeBridge::Install(Bridge); }
    // The installed bridge is static; taking it out keeps one test's recorder from receiving the
    // calls of the next.
    ~AdManagerTest() override { engine::NativeBridge::Install(nullptr); }

    // The manager as the start scene holds it, under an object name of its own, in a scene of build index 2.
    AdManager& Load(const std::string& platform) {
        // A manager registered by an earlier load would survive this one and keep its platform.
        if (AdManager* earlier = AdManager::Registered()) {
            engine::GameObject::Destroy(&earlier->GetGameObject());
            // Destroy takes effect only at the flush, and until then the old manager would still
            // count as the registered one.
            World.FlushDestroyed();
        }
        // The platform is pasted in as raw JSON, so callers bring their own quotes. That lets a
        // test pass a name, "NoAD" with its quotes, or a bare number such as 2. The build index 2
        // is what Init's first log line ends with.
        Assets.Write("Scenes/Ads.json", R"({"buildIndex":2,"objects":[{"name":"Ads","components":[
            {"type":"AdManager","Platform":)" +
                                            platform + "}]}]}");
        EXPECT_TRUE(engine::SceneManager::LoadScene("Scenes/Ads"));
        return AdManager::I();
    }
    AdManager& Started(const std::string& platform) {
        AdManager& ads = Load(platform);
        ads.Init();
        // Drops whatever Init called, so tests compare only their own calls. The lookups are kept,
        // which is why a test that wants the newest one reads the last entry.
        Bridge->Calls.clear();
        return ads;
    }
    void RunSeconds(double seconds) {
        // The added 0.5 rounds to the nearest frame: 14.9 seconds are 894 frames and 0.2 seconds
        // are 12.
        for (int frames = static_cast<int>(seconds * 60 + 0.5); frames > 0; --frames) {
            World.RunHeadlessFrame();
        }
    }
    // What the SDK does from native code: a message by name, delivered at the start of the next frame.
    void Answer(const std::string& method, const std::string& text) {
        // The receiver is found by object name, so this works only because the manager renames its
        // object. The message is queued, and the frame after it runs the handler.
        World.SendMessage("AdManager", method, text);
        World.RunHeadlessFrame();
    }

    std::shared_ptr<NativeBridgeRecorder> Bridge = std::make_shared<NativeBridgeRecorder>();
};

TEST_F(AdManagerTest, WithoutAnSdkInitSettlesOnDefaultsAndTouchesNoBridge) {
    // The platform can be given by name or by number, and both forms must lead to the same result.
    for (const char* platform : {R"("NoAD")", "2"}) {
        SCOPED_TRACE(platform);
        AdManager& ads = Load(platform);
        LogCapture log;
        ads.Init();
        // Without ads Init answers itself with success, so the later steps still run. No
        // GetOnlineValue line appears, since there is no SDK to ask.
        EXPECT_EQ(log.Lines, (Lines{"当前场景值2", "No Ad", "AfterFetchConfig success", "AfterGetValue"}));
        EXPECT_FALSE(ads.ad);
        EXPECT_FALSE(ads.jo);
        EXPECT_FALSE(ads.HasRoutines()) << "the delayed fetch is cancelled at once";
        EXPECT_TRUE(Bridge->Lookups.empty());
    }
}

TEST_F(AdManagerTest, WithoutAdsAVideoPaysBeforeShowVideoReturnsAndEventsVanish) {
    AdManager& ads = Started(R"("NoAD")");
    int paid = 0;
    LogCapture log;
    EXPECT_TRUE(ads.IsVideoLoaded());
    ads.ShowVideo([&] { ++paid; });
    // No frame has run since the request, so the payment was made inside ShowVideo itself.
    EXPECT_EQ(paid, 1);
    ads.LogEvent("lv_1_start");
    ads.LogEvent("shop", std::map<std::string, std::string>{{"a", "1"}});
    EXPECT_EQ(log.Lines, Lines{"AfterPlayVideosuccess"}) << "no ShowVideo line and nothing for the events";
    EXPECT_TRUE(Bridge->Calls.empty());
}

TEST_F(AdManagerTest, WithTheSdkInitBindsItsClassAndFetchesTheConfigurationThreeSecondsLater) {
    AdManager& ads = Load(R"("GooglePlay")");
    LogCapture log;
    ads.Init();
    EXPECT_EQ(log.Lines, (Lines{"当前场景值2", "Get jcFalse", "Get jo success"}));
    // One lookup: the class is bound once, in Init, and nothing else is looked up.
    EXPECT_EQ(Bridge->Lookups, Lines{Sdk});
    ASSERT_TRUE(ads.jo);
    EXPECT_TRUE(ads.ad);
    // 174 frames stop just short of the 180 that make three seconds; the next 12 carry the clock
    // to 186, past the mark.
    RunSeconds(2.9);
    EXPECT_TRUE(Bridge->Calls.empty());
    RunSeconds(0.2);
    EXPECT_EQ(Bridge->Calls, (std::vector<Call>{{Sdk, "FetchConfig", "()V", {}}}));
}

TEST_F(AdManagerTest, AnEarlyAnswerFromTheSdkCancelsTheDelayedFetchAndReadsAdStart) {
    Bridge->OnlineValues["Ad_Start"] = "4";
    AdManager& ads = Started(R"("GooglePlay")");
    LogCapture log;
    // The answer comes in the first frame, long before the delayed fetch is due.
    Answer("AfterFetchConfig", "success");
    EXPECT_EQ(ads.Ad_Start, 4);
    EXPECT_EQ(log.Lines, (Lines{"AfterFetchConfig success", "GetOnlineValue Ad_Start 4", "Ad_Start 4",
                                "Ad_Start : 4", "AfterGetValue"}));
    // Four seconds go well past the moment the fetch would have fired. The single recorded call
    // below therefore shows that it was cancelled and not merely late.
    RunSeconds(4);
    EXPECT_EQ(Bridge->Calls,
              (std::vector<Call>{
                  {Sdk, "GetOnlineValue", "(Ljava/lang/String;)Ljava/lang/String;", {S("Ad_Start")}}}))
        << "no FetchConfig after the answer";
}

TEST_F(AdManagerTest, AdStartTakesOnlyADecimal32BitInteger) {
    // The second number is the expected Ad_Start, and 9 means the text was refused and the old
    // value stayed. Blanks around the number and one sign are accepted. 2147483647 is the largest
    // 32-bit value, so 2147483648 is refused instead of wrapping round.
    const std::pair<const char*, int> cases[] = {
        {"5", 5},          {" 7 ", 7},  {"+8", 8},  {"-2", -2}, {"2147483647", 2147483647},
        {"2147483648", 9}, {"abc", 9},  {"1.5", 9}, {"", 9},    {"+-3", 9},
        {"3x", 9},         {"0x10", 9},
    };
    AdManager& ads = Started(R"("GooglePlay")");
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // Reset for every case; otherwise the value accepted for one text could pass as the result
        // of the next.
        ads.Ad_Start = 9;
        Bridge->OnlineValues["Ad_Start"] = text;
        ads.AfterFetchConfig("success");
        EXPECT_EQ(ads.Ad_Start, expected);
    }
}

TEST_F(AdManagerTest, OnlyAnExactSuccessReadsValuesAndHmsNeverReadsThem) {
    Bridge->OnlineValues["Ad_Start"] = "4";
    AdManager& ads = Started(R"("GooglePlay")");
    // The status is compared as a whole, so a capital letter or a trailing blank makes it a
    // failure. The single log line shows that handling ends there.
    for (const char* status : {"fail", "Success", "success "}) {
        LogCapture log;
        ads.AfterFetchConfig(status);
        EXPECT_EQ(log.Lines, Lines{std::string("AfterFetchConfig ") + status});
    }
    EXPECT_EQ(ads.Ad_Start, 0);

    AdManager& hms = Started(R"("HMS")");
    // The recorder notes this marker when the activity's class is asked for instead of a named
    // one.
    EXPECT_EQ(Bridge->Lookups.back(), "<activity>");
    LogCapture log;
    hms.AfterFetchConfig("success");
    // A success on HMS still finishes the handling, but it skips the read, so Ad_Start stays 0
    // although the recorder has a 4 ready.
    EXPECT_EQ(log.Lines, (Lines{"AfterFetchConfig success", "AfterGetValue"}));
    EXPECT_EQ(hms.Ad_Start, 0);
    EXPECT_TRUE(Bridge->Calls.empty());
}

TEST_F(AdManagerTest, AVideoPaysOnlyOnSuccessAndOnceForEverySuccess) {
    AdManager& ads = Started(R"("GooglePlay")");
    int paid = 0;
    LogCapture log;
    ads.ShowVideo([&] { ++paid; });
    EXPECT_EQ(paid, 0) << "the reward waits for the SDK";
    // Other results pay nothing, but they also leave the stored reward in place, so the success
    // that follows still pays.
    Answer("AfterPlayVideo", "skipped");
    Answer("AfterPlayVideo", "fail");
    EXPECT_EQ(paid, 0);
    Answer("AfterPlayVideo", "success");
    Answer("AfterPlayVideo", "success");
    // The reward is not cleared once paid: two success messages after a single request pay twice.
    // Only a new request replaces it.
    EXPECT_EQ(paid, 2);
    EXPECT_EQ(log.Lines, (Lines{"ShowVideo", "AfterPlayVideoskipped", "AfterPlayVideofail",
                                "AfterPlayVideosuccess", "AfterPlayVideosuccess"}));
    int second = 0;
    ads.ShowVideo([&] { ++second; });
    Answer("AfterPlayVideo", "success");
    EXPECT_EQ(paid, 2) << "a new request replaces the stored reward";
    EXPECT_EQ(second, 1);
}

TEST_F(AdManagerTest, TheTimePlacementWaitsOutTheCoolDownButOtherPlacementsDoNot) {
    AdManager& ads = Started(R"("GooglePlay")");
    // Stands for the SDK reporting the end of an interstitial, which is what starts the cool-down.
    ads.AfterPlayInterstitial("finish");
    EXPECT_EQ(ads.GapInter(), 15);
    ads.ShowInterstitial("time");
    ads.ShowInterstitial("finish");
    // 894 frames leave a tenth of a second of the 15, so this request is still refused. The next
    // 12 frames bring the total to 15.1 seconds.
    RunSeconds(14.9);
    ads.ShowInterstitial("time");
    RunSeconds(0.2);
    EXPECT_LE(ads.GapInter(), 0);
    LogCapture log;
    ads.ShowInterstitial("time");
    // Called without an argument, the placement is "interval".
    ads.ShowInterstitial();
    EXPECT_EQ(log.Lines, (Lines{"ShowInterstitial time", "ShowInterstitial interval"}));
    const std::string one = "(Ljava/lang/String;)V";
    // The 15 seconds also cross the three-second mark, where the delayed fetch is made. It is
    // taken out so that the comparison covers the interstitials alone.
    std::erase_if(Bridge->Calls, [](const Call& c) { return c.Method == "FetchConfig"; });
    EXPECT_EQ(Bridge->Calls, (std::vector<Call>{{Sdk, "ShowInterstitial", one, {S("finish")}},
                                                {Sdk, "ShowInterstitial", one, {S("time")}},
                                                {Sdk, "ShowInterstitial", one, {S("interval")}}}));
}

TEST_F(AdManagerTest, NoPlacementIsShownBeforeAdStartFinishedRuns) {
    AdManager& ads = Started(R"("GooglePlay")");
    // With 2 finished runs against an Ad_Start of 3 every placement is refused, also those that
    // ignore the cool-down. Reaching 3 opens the gate, so equal counts are enough.
    ads.Ad_Start = 3;
    game::DataManager::I().DataCenter.GameTime = 2;
    for (const char* placement : {"finish", "normal", "time", "play", "back"}) {
        ads.ShowInterstitial(placement);
    }
    EXPECT_TRUE(Bridge->Calls.empty());
    game::DataManager::I().DataCenter.GameTime = 3;
    ads.ShowInterstitial("play");
    EXPECT_EQ(Bridge->Calls.size(), 1u);
}

TEST_F(AdManagerTest, WithoutAdsAnInterstitialRestartsTheCoolDownAsIfOneHadShown) {
    AdManager& ads = Started(R"("NoAD")");
    ads.ShowInterstitial("play");
    // No SDK will report an end, so ShowInterstitial restarts the cool-down itself, and it stands
    // at its full length with no frame run.
    EXPECT_EQ(ads.GapInter(), ads.GapInterTime);
    ads.Ad_Start = 1;
    // Twenty seconds outlast the 15 of the cool-down, so a value above zero afterwards could only
    // come from a restart by the refused request.
    RunSeconds(20);
    ads.ShowInterstitial("play");
    EXPECT_LE(ads.GapInter(), 0) << "a placement held back by Ad_Start restarts nothing";
}

TEST_F(AdManagerTest, EveryOperationMakesExactlyItsStaticCall) {
    AdManager& ads = Started(R"("GooglePlay")");
    Bridge->VideoLoaded = false;
    ads.ShowBanner();
    ads.ShowBanner("down");
    ads.CloseBanner();
    EXPECT_FALSE(ads.IsVideoLoaded());
    ads.ShowVideo([] {});
    ads.LogEvent("lv_3_start");
    // The keys are given as b, a and expected as a, b: std::map sorts them, which keeps the JSON
    // text stable. With parameters the call uses the signature with three arguments, the last
    // being the stage type as an int.
    ads.LogEvent("shop", std::map<std::string, std::string>{{"b", "x"}, {"a", "1"}}, game::StageType::OnlyUM);
    ads.GetOnlineValue("Ad_Start");
    ads.PhoneShake(40);
    ads.SetConfigVersion("1.2");
    ads.ShowSplash();
    ads.showGooglePlayAssess();
    const std::string one = "(Ljava/lang/String;)V";
    // The signature is part of the comparison because JNI finds a method by its name and signature
    // together; a wrong one would not be found in Java.
    const std::vector<Call> expected{
        {Sdk, "ShowBanner", one, {S("up")}},
        {Sdk, "ShowBanner", one, {S("down")}},
        {Sdk, "CloseBanner", "()V", {}},
        {Sdk, "isVideoLoaded", "()Z", {}},
        {Sdk, "ShowVideo", "()V", {}},
        {Sdk, "LogEvent", one, {S("lv_3_start")}},
        {Sdk,
         "LogEvent",
         "(Ljava/lang/String;Ljava/lang/String;I)V",
         {S("shop"), S(R"({"a":"1","b":"x"})"), 2}},
        {Sdk, "GetOnlineValue", "(Ljava/lang/String;)Ljava/lang/String;", {S("Ad_Start")}},
        {Sdk, "PhoneShake", "(I)V", {40}},
        {Sdk, "SetConfigVersion", one, {S("1.2")}},
        {Sdk, "showSplash", "()V", {}},
        {Sdk, "showGooglePlayAssess", "()V", {}},
    };
    // Stops the test on a different count, so the loop cannot read past the end of the shorter
    // list.
    ASSERT_EQ(Bridge->Calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Bridge->Calls[i], expected[i]) << "call " << i;
    }
}

TEST_F(AdManagerTest, EventLogLinesCarryTheNameAndTheCompactParameters) {
    AdManager& ads = Started(R"("GooglePlay")");
    LogCapture log;
    ads.LogEvent("upgrades_Length");
    ads.LogEvent("shop", std::map<std::string, std::string>{{"a", "1"}, {"b", "x"}});
    ads.GetOnlineValue("Missing");
    ads.PhoneShake(40);
    // The value is appended after a blank, so the line for a missing value ends in that blank.
    EXPECT_EQ(log.Lines, (Lines{"LogEvent upgrades_Length", R"(LogEvent shop {"a":"1","b":"x"})",
                                "GetOnlineValue Missing ", "PhoneShake 40"}));
}

TEST_F(AdManagerTest, ABindingFailureIsRaisedAndLeavesTheManagerWithoutAds) {
    // The two platforms bind in different ways, one by class name and the other through the
    // activity. Both ways are made to fail, so the loop covers each.
    Bridge->FailingClasses.insert(Sdk);
    Bridge->FailActivity = true;
    for (const char* platform : {R"("GooglePlay")", R"("HMS")"}) {
        SCOPED_TRACE(platform);
        AdManager& ads = Load(platform);
        LogCapture log;
        EXPECT_THROW(ads.Init(), engine::NativeError);
        EXPECT_EQ(log.Lines, Lines{"当前场景值2"}) << "neither the binding lines nor the no-ads answer";
        EXPECT_FALSE(ads.ad);
        int paid = 0;
        ads.ShowVideo([&] { ++paid; });
        // The exception leaves the manager in its state without ads, where a caller that goes on
        // playing still gets its rewards at once.
        EXPECT_EQ(paid, 1);
    }
}

TEST_F(AdManagerTest, AnSdkErrorWhileHandlingAnAnswerIsLoggedAndTheGameGoesOn) {
    // Binding works and only the later read fails, so the error arises inside the message handler
    // and not in a call the game made.
    Bridge->FailingMethods.insert("GetOnlineValue");
    AdManager& ads = Started(R"("GooglePlay")");
    LogCapture log;
    Answer("AfterFetchConfig", "success");
    // The first line reports the answer and the second the error. The check comes first because
    // the next line reads the second entry.
    ASSERT_EQ(log.Lines.size(), 2u);
    EXPECT_EQ(log.Lines[1].rfind("AfterFetchConfig: ", 0), 0u) << log.Lines[1];
    EXPECT_EQ(ads.Ad_Start, 0);
}

TEST_F(AdManagerTest, TheManagersObjectAnswersToAdManagerWhateverItWasCalled) {
    AdManager& ads = Load(R"("NoAD")");
    // The scene calls the object "Ads". SDK messages are addressed to "AdManager", so the manager
    // takes that name when it is registered.
    EXPECT_EQ(ads.GetGameObject().Name(), "AdManager");
    engine::GameObject* other = engine::GameObject::Create("Spare");
    other->AddComponent<AdManager>();
    EXPECT_EQ(other->Name(), "Spare") << "a duplicate removes itself and renames nothing";
    int paid = 0;
    ads.Init();
    // Switched on by hand after an Init without ads, so that ShowVideo keeps the reward for an
    // answer instead of paying at once. The payment then proves that the message sent by name
    // arrived.
    ads.ad = true;
    ads.ShowVideo([&] { ++paid; });
    Answer("AfterPlayVideo", "success");
    EXPECT_EQ(paid, 1);
}

// A desktop run with the stand-in SDK behaves like a phone with ads: the fetch answers, the remote value is
// read, and a rewarded video pays once it has played to the end.
TEST_F(AdManagerTest, TheDesktopStandInPlaysTheWholeRoundTrip) {
    Data.Write(engine::DesktopSdk::RemoteConfigFile, R"({"Ad_Start":"2"})");
    Load(R"("NoAD")");
    std::shared_ptr<engine::DesktopSdk> sdk = AdManager::UseDesktopSdk(World);
    AdManager& ads = AdManager::I();
    ads.Init();
    EXPECT_TRUE(ads.ad);
    RunSeconds(3 + sdk->FetchSeconds + 0.1);
    EXPECT_EQ(ads.Ad_Start, 2);

    int paid = 0;
    ads.ShowVideo([&] { ++paid; });
    EXPECT_TRUE(sdk->IsShowing());
    RunSeconds(sdk->VideoSeconds + 0.1);
    EXPECT_EQ(paid, 1);

    // Ad_Start became 2 from the remote file, so two finished runs are the least that let an
    // interstitial through.
    game::DataManager::I().DataCenter.GameTime = 2;
    ads.ShowInterstitial("finish");
    RunSeconds(sdk->InterstitialSeconds + 0.1);
    EXPECT_GT(ads.GapInter(), 0) << "the interstitial's end restarted the cool-down";
}

} // namespace
