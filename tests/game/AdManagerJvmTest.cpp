/*
 * Checks that the ad manager's calls and the SDK's answers survive the trip between C++ and Java.
 * Outgoing calls are compared as text written down on the Java side, while answers arrive as
 * messages that take effect when the world runs a frame. A test therefore prepares the script,
 * starts a manager, acts, lets the answers arrive and then compares the record. Script settings
 * that affect the start, such as remote values or the activity, have to be made before the manager
 * is started or its fetch is answered.
 */
#include "GameTestWorld.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/JniBridge.h"
#include "game/data/DataManager.h"
#include "game/platform/AdManager.h"
#include "support/LogCapture.h"
#include "support/TestJvm.h"

using game::AdManager;
using testing_support::LogCapture;

namespace {

// The JNI signature of a method that takes one String and returns nothing.
constexpr const char* OneString = "(Ljava/lang/String;)V";

// The manager on the real JNI bridge, talking to the Java stand-in of the SDK in a real Java VM; the
// stand-in records every call and answers through the player's native SendMessage, at once or from a
// thread of its own.
class AdManagerJvmTest : public game_tests::GameTestWorld {
protected:
    void SetUp() override {
        JNIEnv* env = testing_support::TestJvm();
        ASSERT_NE(env, nullptr) << "the Java VM did not start";
        Bridge = std::make_shared<engine::JniBridge>(env, World);
        // The bridge has to be in place before a test calls Init, which is where the manager looks
        // up its SDK class.
        engine::NativeBridge::Install(Bridge);
        Script = Bridge->FindClass("com.gridmill.test.SdkScript");
        // The script's state is static in Java and the VM lives on between tests, so calls and
        // settings of an earlier test are wiped here.
        Script->CallStaticVoid("reset", "()V");
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when an assertion in SetUp failed, and then no bridge was
        // made.
        if (Bridge) {
            Bridge->FindClass("com.gridmill.test.HostActivity")
                ->CallStaticVoid("install", OneString, {std::string()});
        }
        engine::NativeBridge::Install(nullptr);
    }

    // Takes the bare platform name and adds the JSON quotes itself. Init may throw; by then the
    // scene is loaded, so the manager stays registered and can still be reached through I().
    AdManager& Started(const std::string& platform) {
        if (AdManager* earlier = AdManager::Registered()) {
            engine::GameObject::Destroy(&earlier->GetGameObject());
            // Destroy only marks the object. Without the flush the earlier manager would still be
            // registered when the scene loads, and the new one would give way to it as a
            // duplicate.
            World.FlushDestroyed();
        }
        Assets.Write("Scenes/Ads.json", R"({"buildIndex":1,"objects":[{"name":"Ads","components":[
            {"type":"AdManager","Platform":")" +
                                            platform + R"("}]}]})");
        EXPECT_TRUE(engine::SceneManager::LoadScene("Scenes/Ads"));
        AdManager& ads = AdManager::I();
        ads.Init();
        return ads;
    }
    // The calls the stand-in received since the last look, one a line.
    std::string Calls() { return Script->CallStaticString("takeCalls", "()Ljava/lang/String;").value_or(""); }
    // Waits until the stand-in's own threads have answered, then runs the frame that delivers the answers.
    void Deliver() {
        // Blocking first makes the test independent of thread timing: once this returns, the
        // messages are queued and one frame is enough to handle them.
        Script->CallStaticVoid("awaitAnswers", "()V");
        World.RunHeadlessFrame();
    }
    void RunSeconds(double seconds) {
        // Counts 60 frames to the second; adding 0.5 rounds to the nearest whole number, so that
        // 2.9 * 60 gives 174 even if the product falls slightly short.
        for (int frames = static_cast<int>(seconds * 60 + 0.5); frames > 0; --frames) {
            World.RunHeadlessFrame();
        }
    }
    void Say(const char* method, const std::string& text) {
        Script->CallStaticVoid(method, OneString, {text});
    }

    std::shared_ptr<engine::JniBridge> Bridge;
    std::shared_ptr<engine::NativeHandle> Script;
};

TEST_F(AdManagerJvmTest, TheDelayedFetchIsAnsweredFromAJavaThreadAndAdStartIsRead) {
    // Set before the start, so that the value is there when the answer to the fetch makes the
    // manager ask for it.
    Script->CallStaticVoid("setOnlineValue", "(Ljava/lang/String;Ljava/lang/String;)V",
                           {std::string("Ad_Start"), std::string("2")});
    AdManager& ads = Started("GooglePlay");
    ASSERT_TRUE(ads.jo);
    EXPECT_EQ(ads.jo->ClassName(), "com.brivo.general.ad.AdSDK");
    RunSeconds(2.9);
    EXPECT_EQ(Calls(), "");
    // Up to the frame that fetches: the answer, which may come back at once, waits for the next frame.
    std::string fetched;
    // 174 frames have passed and the fetch is due at 180. The loop allows 12 more and stops at the
    // first frame that made a call, before another frame can deliver the answer.
    for (int frame = 0; frame < 12 && fetched.empty(); ++frame) {
        World.RunHeadlessFrame();
        fetched = Calls();
    }
    EXPECT_EQ(fetched, "FetchConfig()");
    // The fetch has gone out, but its answer has not been handled, so the old value still stands.
    EXPECT_EQ(ads.Ad_Start, 0);
    LogCapture log;
    Deliver();
    EXPECT_EQ(Calls(), "GetOnlineValue(Ad_Start)");
    EXPECT_EQ(ads.Ad_Start, 2);
    EXPECT_TRUE(log.Contains("Ad_Start : 2"));
    EXPECT_EQ(ads.GetOnlineValue("Missing"), "") << "a null answer is an empty value";
}

TEST_F(AdManagerJvmTest, InterstitialsAreGatedByRunsAndTheCoolDownTheSdkRestarts) {
    AdManager& ads = Started("GooglePlay");
    ads.Ad_Start = 2;
    game::DataManager::I().DataCenter.GameTime = 1;
    ads.ShowInterstitial("finish");
    EXPECT_EQ(Calls(), "") << "fewer finished runs than Ad_Start";

    // The gate compares finished runs with Ad_Start: 1 is less than 2 and is refused, 2 is enough.
    game::DataManager::I().DataCenter.GameTime = 2;
    ads.ShowInterstitial("finish");
    EXPECT_EQ(Calls(), "ShowInterstitial(finish)");
    World.RunHeadlessFrame();
    // The cool-down restarts at 15 seconds and at most a frame or so has been taken off, so it is
    // still above 14.
    EXPECT_GT(ads.GapInter(), 14) << "the SDK's answer restarted the cool-down";
    ads.ShowInterstitial("time");
    ads.ShowInterstitial("back");
    EXPECT_EQ(Calls(), "ShowInterstitial(back)") << "only the time placement waits for the cool-down";
}

TEST_F(AdManagerJvmTest, ARewardedVideoPaysWhenWatchedAndNotWhenSkipped) {
    AdManager& ads = Started("GooglePlay");
    int paid = 0;
    ads.ShowVideo([&] { ++paid; });
    EXPECT_EQ(paid, 0) << "the reward waits for the SDK";
    Deliver();
    EXPECT_EQ(paid, 1);

    Say("setVideoOutcome", "skipped");
    int skipped = 0;
    LogCapture log;
    ads.ShowVideo([&] { ++skipped; });
    Deliver();
    EXPECT_EQ(skipped, 0);
    EXPECT_TRUE(log.Contains("AfterPlayVideoskipped"));
    // The record was not read earlier in this test, so it holds both requests. The skipped video
    // was asked for like the paid one; only the answer differed.
    EXPECT_EQ(Calls(), "ShowVideo()\nShowVideo()");
}

TEST_F(AdManagerJvmTest, EveryOtherOperationReachesItsStaticMethodWithItsArguments) {
    AdManager& ads = Started("GooglePlay");
    // Set to false so that the result below can only come from the SDK's answer.
    Script->CallStaticVoid("setVideoLoaded", "(Z)V", {false});
    ads.LogEvent("lv_1_start");
    // The Chinese key and value check that text outside ASCII crosses the bridge unharmed. The
    // stage type arrives in Java as the number 2.
    ads.LogEvent("shop", std::map<std::string, std::string>{{"a", "1"}, {"名", "金币"}},
                 game::StageType::OnlyUM);
    ads.ShowBanner();
    ads.ShowBanner("down");
    ads.CloseBanner();
    EXPECT_FALSE(ads.IsVideoLoaded());
    ads.PhoneShake(40);
    ads.SetConfigVersion("1.2");
    ads.ShowSplash();
    ads.showGooglePlayAssess();
    EXPECT_EQ(Calls(), "LogEvent(lv_1_start)\n"
                       "LogEvent(shop, {\"a\":\"1\",\"名\":\"金币\"}, 2)\n"
                       "ShowBanner(up)\nShowBanner(down)\nCloseBanner()\nisVideoLoaded()\nPhoneShake(40)\n"
                       "SetConfigVersion(1.2)\nshowSplash()\nshowGooglePlayAssess()");
}

TEST_F(AdManagerJvmTest, AJavaExceptionInTheMiddleIsRaisedOrLoggedAndTheGameGoesOn) {
    Script->CallStaticVoid("setOnlineValue", "(Ljava/lang/String;Ljava/lang/String;)V",
                           {std::string("Ad_Start"), std::string("3")});
    AdManager& ads = Started("GooglePlay");
    // Only the next call of the named method fails, so the same call right after it succeeds.
    Say("failNext", "ShowInterstitial");
    EXPECT_THROW(ads.ShowInterstitial("play"), engine::NativeError) << "an operation raises it to its caller";
    ads.ShowInterstitial("play");
    // The failed attempt is recorded as well, hence two equal lines.
    EXPECT_EQ(Calls(), "ShowInterstitial(play)\nShowInterstitial(play)");

    Say("failNext", "GetOnlineValue");
    LogCapture log;
    // Runs past the three-second delay, so the fetch goes out and its answer triggers the read
    // that is set to fail.
    RunSeconds(3.1);
    Deliver();
    EXPECT_EQ(ads.Ad_Start, 0) << "the answer's handling ended at the failed read";
    // An exception inside a message handler has no caller to reach. It is logged behind the
    // method's name instead, and the Java exception's type must still be readable in that line.
    bool logged = std::any_of(log.Lines.begin(), log.Lines.end(), [](const std::string& line) {
        return line.rfind("AfterFetchConfig: ", 0) == 0 &&
               line.find("IllegalStateException") != std::string::npos;
    });
    EXPECT_TRUE(logged);

    ads.AfterFetchConfig("success");
    EXPECT_EQ(ads.Ad_Start, 3) << "the next answer reads the value";
}

TEST_F(AdManagerJvmTest, OnHmsTheCallsGoToTheActivitysClass) {
    // Init binds to the current activity on this platform, so the activity has to exist before the
    // manager is started.
    Bridge->FindClass("com.gridmill.test.HmsActivity")->CallStaticVoid("install", "()V");
    AdManager& ads = Started("HMS");
    ASSERT_TRUE(ads.jo);
    EXPECT_EQ(ads.jo->ClassName(), "com.gridmill.test.HmsActivity");
    ads.ShowInterstitial("play");
    RunSeconds(3.1);
    EXPECT_EQ(Calls(), "HMS ShowInterstitial(play)\nHMS FetchConfig()");
    EXPECT_THROW(ads.ShowBanner(), engine::NativeError) << "a method the activity lacks";
}

TEST_F(AdManagerJvmTest, WithoutAnActivityHmsBindingFailsAndTheGamePlaysWithoutAds) {
    AdManager* ads = nullptr;
    // Init throws before Started returns, so the assignment never happens and ads stays null. The
    // manager was registered when the scene loaded, so I() still finds it.
    EXPECT_THROW(ads = &Started("HMS"), engine::NativeError);
    ads = &AdManager::I();
    EXPECT_FALSE(ads->ad);
    int paid = 0;
    ads->ShowVideo([&] { ++paid; });
    // With ad false the reward is paid inside ShowVideo, without a frame or a call to Java.
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Calls(), "");
}

} // namespace
