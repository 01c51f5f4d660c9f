/*
 * Runs NetworkQuery::AskDeviceUtility through a JniBridge on a real Java VM and checks both the
 * answer and the activity that Java was asked about. The fixture installs the bridge, resets the
 * Java script class and installs a host activity named main. The tests then script the answer or
 * swap the activity, ask, and read the recorded calls back. Reading the calls also empties the
 * record, so each check sees just the calls made since the one before.
 */
#include "engine/core/World.h"
#include "engine/platform/JniBridge.h"
#include "game/platform/NetworkQuery.h"
#include "support/LogCapture.h"
#include "support/TestJvm.h"

#include <gtest/gtest.h>

using game::NetworkQuery;

namespace {

constexpr const char* OneString = "(Ljava/lang/String;)V";

// A phone's network query on the real JNI bridge: the stand-in device utility answers as scripted and
// records which activity it was asked about.
class NetworkQueryJvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        JNIEnv* env = testing_support::TestJvm();
        ASSERT_NE(env, nullptr) << "the Java VM did not start";
        Bridge = std::make_shared<engine::JniBridge>(env, World);
        engine::NativeBridge::Install(Bridge);
        Script = Bridge->FindClass("com.gridmill.test.SdkScript");
        Script->CallStaticVoid("reset", "()V");
        Host = Bridge->FindClass("com.gridmill.test.HostActivity");
        Host->CallStaticVoid("install", OneString, {std::string("main")});
    }
    void TearDown() override {
        // TearDown runs even when the assertion in SetUp has stopped it early, and Host is then
        // still null.
        if (Host) {
            Host->CallStaticVoid("install", OneString, {std::string()});
        }
        engine::NativeBridge::Install(nullptr);
    }
    std::string Calls() { return Script->CallStaticString("takeCalls", "()Ljava/lang/String;").value_or(""); }

    engine::World World;
    std::shared_ptr<engine::JniBridge> Bridge;
    std::shared_ptr<engine::NativeHandle> Script;
    std::shared_ptr<engine::NativeHandle> Host;
};

TEST_F(NetworkQueryJvmTest, TheDeviceUtilitysAnswerIsReturnedAndAFailureAnswersOffline) {
    struct Case {
        const char* state;
        bool online;
    };
    // Online comes again after the throw, so a Java exception left pending by the failing call
    // would spoil the last case.
    for (Case c : {Case{"online", true}, Case{"offline", false}, Case{"offline", false}, Case{"throw", false},
                   Case{"online", true}}) {
        SCOPED_TRACE(c.state);
        Script->CallStaticVoid("setNetwork", OneString, {std::string(c.state)});
        testing_support::LogCapture log;
        EXPECT_EQ(NetworkQuery::AskDeviceUtility(), c.online);
        EXPECT_EQ(Calls(), "isNetworkAvailable(main)");
        // The empty check must come first, because back() on an empty vector is undefined.
        bool named = !log.Lines.empty() && log.Lines.back().find("SecurityException") != std::string::npos;
        EXPECT_EQ(named, std::string(c.state) == "throw")
            << "only the failure is logged, naming the exception";
    }
}

TEST_F(NetworkQueryJvmTest, EveryCallAsksAboutTheActivityOfThatMoment) {
    EXPECT_TRUE(NetworkQuery::AskDeviceUtility());
    Host->CallStaticVoid("install", OneString, {std::string("restarted")});
    EXPECT_TRUE(NetworkQuery::AskDeviceUtility());
    EXPECT_EQ(Calls(), "isNetworkAvailable(main)\nisNetworkAvailable(restarted)");

    // An empty name leaves no activity installed; the query then answers false without reaching
    // Java, so no call is recorded.
    Host->CallStaticVoid("install", OneString, {std::string()});
    testing_support::LogCapture log;
    EXPECT_FALSE(NetworkQuery::AskDeviceUtility()) << "no activity to ask about";
    EXPECT_EQ(Calls(), "");
    EXPECT_FALSE(log.Lines.empty());
}

} // namespace
