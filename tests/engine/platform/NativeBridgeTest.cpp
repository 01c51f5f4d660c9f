/*
 * Checks the layer through which the engine calls native code, without any real SDK. A table first
 * tries the signature check by itself. The later tests cover which bridge is current, from the
 * default whose lookups throw to an installed one and back, and then the recorder, which logs
 * lookups and calls, gives prepared answers and fails on demand. The current bridge is static
 * state, so the fixture resets it after each test.
 */
#include "engine/platform/NativeBridge.h"
#include "engine/platform/NativeBridgeRecorder.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using Call = NativeBridgeRecorder::Call;

// Supplies a non-null object argument for the table below. It asks a fresh recorder directly, so
// no bridge has to be installed.
std::shared_ptr<NativeHandle> Activity() {
    return std::make_shared<NativeBridgeRecorder>()->CurrentActivity();
}

// A signature is a list of parameter types in parentheses followed by one result type. The
// arguments have to match the list in number, order and type.
TEST(JniSignatureTest, ParametersMustMatchTheBoxedArgumentsAndOneResultTypeMustFollow) {
    struct Case {
        std::vector<NativeValue> args;
        std::string signature;
        bool fits;
    };
    // Among the rows that must fail, "()" has no result, "()VV" has two, "()L;" has an empty class
    // name and "()Ljava/lang/String" lacks its semicolon. V is refused as a parameter, even as an
    // array element. A bool is not widened to fit I. A handle fits its class or java.lang.Object
    // but not a string, and a null handle is refused even where the class would fit.
    const Case cases[] = {
        {{}, "()V", true},
        {{}, "()Z", true},
        {{std::string("up")}, "(Ljava/lang/String;)V", true},
        {{std::string("k")}, "(Ljava/lang/String;)Ljava/lang/String;", true},
        {{int32_t{40}}, "(I)V", true},
        {{std::string("e"), std::string("{}"), int32_t{3}}, "(Ljava/lang/String;Ljava/lang/String;I)V", true},
        {{int32_t{40}}, "(Ljava/lang/String;)V", false},
        {{std::string("e")}, "()V", false},
        {{}, "(I)V", false},
        {{true}, "(I)V", false},
        {{}, "()", false},
        {{}, "()VV", false},
        {{}, "()L;", false},
        {{}, "()Ljava/lang/String", false},
        {{}, "V", false},
        {{Activity()}, "(Landroid/app/Activity;)Z", true},
        {{Activity()}, "(Ljava/lang/Object;)V", true},
        {{Activity()}, "(Ljava/lang/String;)V", false},
        {{Activity()}, "(I)V", false},
        {{std::shared_ptr<NativeHandle>()}, "(Landroid/app/Activity;)Z", false},
        {{}, "(V)V", false},
        {{}, "([V)V", false},
    };
    for (const Case& c : cases) {
        // Adds the signature and the argument types to a failure message, which would otherwise
        // not tell which row of the loop failed.
        SCOPED_TRACE(c.signature + " with " + JniParameters(c.args));
        if (c.fits) {
            EXPECT_NO_THROW(CheckJniSignature(c.signature, c.args));
        } else {
            EXPECT_THROW(CheckJniSignature(c.signature, c.args), NativeError);
        }
    }
}

class NativeBridgeTest : public ::testing::Test {
protected:
    // Runs even when a test stops early, so no recorder stays installed for the next one.
    void TearDown() override { NativeBridge::Install(nullptr); }
};

TEST_F(NativeBridgeTest, WithoutAnSdkEveryLookupFails) {
    // With nothing installed Current still returns an object, so callers can use it without a null
    // check and get a NativeError from the lookup.
    EXPECT_NE(dynamic_cast<NoNativeBridge*>(NativeBridge::Current().get()), nullptr);
    EXPECT_THROW(NativeBridge::Current()->FindClass("com.example.Sdk"), NativeError);
    EXPECT_THROW(NativeBridge::Current()->CurrentActivity(), NativeError);

    auto recorder = std::make_shared<NativeBridgeRecorder>();
    NativeBridge::Install(recorder);
    EXPECT_EQ(NativeBridge::Current(), recorder);
    // Installing null brings the throwing default back; it does not leave Current empty.
    NativeBridge::Install(nullptr);
    EXPECT_THROW(NativeBridge::Current()->FindClass("com.example.Sdk"), NativeError);
}

TEST_F(NativeBridgeTest, TheRecorderKeepsEveryCallInOrderAndAnswersVideoAndOnlineValues) {
    auto recorder = std::make_shared<NativeBridgeRecorder>();
    recorder->OnlineValues["Ad_Start"] = "3";
    recorder->VideoLoaded = false;
    // The recorder is used directly here. Its handles log and answer without being installed as
    // the current bridge.
    std::shared_ptr<NativeHandle> sdk = recorder->FindClass("com.example.Sdk");
    EXPECT_EQ(sdk->ClassName(), "com.example.Sdk");

    sdk->CallStaticVoid("ShowInterstitial", "(Ljava/lang/String;)V", {std::string("finish")});
    EXPECT_FALSE(sdk->CallStaticBool("isVideoLoaded", "()Z"));
    EXPECT_EQ(sdk->CallStaticString("GetOnlineValue", "(Ljava/lang/String;)Ljava/lang/String;",
                                    {std::string("Ad_Start")}),
              "3");
    EXPECT_EQ(sdk->CallStaticString("GetOnlineValue", "(Ljava/lang/String;)Ljava/lang/String;",
                                    {std::string("Other")}),
              std::nullopt)
        << "an unknown key answers null";

    // Each entry holds class, method, signature and arguments. The lookup of the unknown key is
    // listed too, because a null answer is still a call.
    const std::vector<Call> expected{
        {"com.example.Sdk", "ShowInterstitial", "(Ljava/lang/String;)V", {std::string("finish")}},
        {"com.example.Sdk", "isVideoLoaded", "()Z", {}},
        {"com.example.Sdk",
         "GetOnlineValue",
         "(Ljava/lang/String;)Ljava/lang/String;",
         {std::string("Ad_Start")}},
        {"com.example.Sdk",
         "GetOnlineValue",
         "(Ljava/lang/String;)Ljava/lang/String;",
         {std::string("Other")}},
    };
    EXPECT_EQ(recorder->Calls, expected);
    // Calls through a handle do not count as lookups: one FindClass leaves one entry, however
    // often the handle is used.
    EXPECT_EQ(recorder->Lookups, std::vector<std::string>{"com.example.Sdk"});
}

TEST_F(NativeBridgeTest, TheRecorderFailsTheLookupsAndCallsItIsToldTo) {
    auto recorder = std::make_shared<NativeBridgeRecorder>();
    recorder->FailingClasses.insert("com.example.Missing");
    recorder->FailingMethods.insert("ShowVideo");
    EXPECT_THROW(recorder->FindClass("com.example.Missing"), NativeError);
    EXPECT_EQ(recorder->CurrentActivity()->ClassName(), recorder->ActivityClass);
    recorder->FailActivity = true;
    EXPECT_THROW(recorder->CurrentActivity(), NativeError);
    // Lookups are logged before they can fail: the missing class is listed, and so are both
    // activity requests, the one that worked and the one that threw.
    EXPECT_EQ(recorder->Lookups,
              (std::vector<std::string>{"com.example.Missing", "<activity>", "<activity>"}));

    std::shared_ptr<NativeHandle> sdk = recorder->FindClass("com.example.Sdk");
    EXPECT_THROW(sdk->CallStaticVoid("ShowVideo", "()V"), NativeError);
    EXPECT_THROW(sdk->CallStaticVoid("PhoneShake", "(I)V", {std::string("40")}), NativeError)
        << "arguments that do not fit the signature";
    EXPECT_THROW(sdk->CallStaticBool("CloseBanner", "()V"), NativeError) << "a void answer is not a boolean";
    // Each of the three calls fails for another reason: a method told to fail, an argument of the
    // wrong type and a result of the wrong type. All of them still reach the log.
    EXPECT_EQ(recorder->Calls.size(), 3u) << "failed calls are recorded too";
}

} // namespace
