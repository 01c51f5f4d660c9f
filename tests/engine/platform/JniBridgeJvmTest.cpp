/*
 * Exercises the bridge between the engine and Java against a real Java VM started in the test
 * process. Calls go out through a handle to a probe class, with a JNI signature and boxed
 * arguments, and come back as a value or as a NativeError. Answers that Java sends on its own are
 * queued and reach a behaviour by object name and message name when the world runs its next frame.
 * Several tests make one more call after a failure, to show that no pending Java exception was
 * left behind.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/platform/JniBridge.h"
#include "engine/platform/NativeBridgeRecorder.h"
#include "support/LogCapture.h"
#include "support/TestJvm.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

constexpr const char* Probe = "com.gridmill.test.BridgeProbe";
constexpr const char* HostActivityClass = "com.gridmill.test.HostActivity";
constexpr const char* StringToString = "(Ljava/lang/String;)Ljava/lang/String;";

// Collects the texts of both messages in one list, in order of arrival, so a test can check
// content, count and order together.
class Receiver : public Behaviour {
public:
    std::vector<std::string> Received;
    Receiver() {
        DeclareMessage("Hello", [this](const std::string& text) { Received.push_back(text); });
        DeclareMessage("Count", [this](const std::string& text) { Received.push_back(text); });
    }
};

class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Env = testing_support::TestJvm();
        ASSERT_NE(Env, nullptr) << "the Java VM did not start";
        Bridge = std::make_shared<JniBridge>(Env, World);
        ProbeClass = Bridge->FindClass(Probe);
    }
    void TearDown() override {
        // Java's static state outlives a test, so the host's install is called again after each
        // one. The bridge is missing here when SetUp failed or when a test has let it go itself.
        if (Bridge) {
            Bridge->FindClass(HostActivityClass)
                ->CallStaticVoid("install", "(Ljava/lang/String;)V", {std::string()});
        }
    }
    std::string Echo(const std::string& text) {
        // A null answer becomes a visible marker, so it cannot be mistaken for an empty string.
        return ProbeClass->CallStaticString("echo", StringToString, {text}).value_or("<null>");
    }

    JNIEnv* Env = nullptr;
    // Members are destroyed in reverse order: the handle first, then the bridge, and last the
    // world the bridge was given. Moving the world below them would end it while the bridge still
    // exists.
    engine::World World;
    std::shared_ptr<JniBridge> Bridge;
    std::shared_ptr<NativeHandle> ProbeClass;
};

TEST_F(JniBridgeTest, BoxedArgumentsAndAnswersCrossBothWays) {
    EXPECT_EQ(ProbeClass->ClassName(), Probe);
    EXPECT_EQ(ProbeClass->CallStatic("twice", "(I)I", {int32_t{-21}}), NativeValue{int32_t{-42}});
    EXPECT_EQ(ProbeClass->CallStatic("negate", "(Z)Z", {true}), NativeValue{false});
    EXPECT_EQ(ProbeClass->CallStaticString("nothing", "()Ljava/lang/String;"), std::nullopt)
        << "null stays null";
}

// JNI's own UTF-8 calls take a modified form: a supplementary character or a stray byte would be mangled or,
// under a phone's CheckJNI, abort the app. Text goes through UTF-16 instead.
TEST_F(JniBridgeTest, TextKeepsEveryCharacterAndBrokenBytesBecomeReplacementCharacters) {
    // Each byte that cannot be decoded becomes one U+FFFD, which is EF BF BD in UTF-8: the cut
    // character gives two for its two bytes, the surrogate three. The text with a zero inside is
    // built with its length, since a plain literal would end at the zero.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"finish", "finish"},
        {"当前场景值", "当前场景值"},
        {"gold \xF0\x9F\xAA\x99 coin", "gold \xF0\x9F\xAA\x99 coin"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
        {"cut \xE4\xB8", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& [sent, back] : cases) {
        SCOPED_TRACE(sent);
        EXPECT_EQ(Echo(sent), back);
    }
    EXPECT_EQ(ProbeClass->CallStaticString("lengthOf", StringToString, {std::string("\xF0\x9F\xAA\x99")}),
              "2")
        << "one supplementary character is a surrogate pair in Java";
    // Java returns half a surrogate pair here, which has no UTF-8 form and becomes U+FFFD. The
    // literal is split because b is a hex digit and would otherwise be read as part of the escape
    // before it.
    EXPECT_EQ(ProbeClass->CallStaticString("halfPair", "()Ljava/lang/String;"), "a\xEF\xBF\xBD"
                                                                                "b");
}

TEST_F(JniBridgeTest, AJavaExceptionIsClearedLoggedAndRaisedAndTheNextCallWorks) {
    testing_support::LogCapture log;
    try {
        ProbeClass->CallStaticVoid("fail", "(Ljava/lang/String;)V", {std::string("boom")});
        ADD_FAILURE() << "no error raised";
    } catch (const NativeError& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string(Probe) + ".fail(Ljava/lang/String;)V: java.lang.IllegalStateException: boom");
    }
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_NE(log.Lines[0].find("IllegalStateException: boom"), std::string::npos) << log.Lines[0];
    // JNI allows hardly any call while an exception is pending, so the bridge has to clear it
    // before raising its own error.
    EXPECT_FALSE(Env->ExceptionCheck());
    EXPECT_EQ(Echo("after"), "after");
}

TEST_F(JniBridgeTest, LookupsAndCallsThatCannotBeMadeRaiseNativeError) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* named;
    };
    const Case cases[] = {
        {"a missing class", [&] { Bridge->FindClass("com.gridmill.test.Missing"); },
         "ClassNotFoundException"},
        {"a missing method", [&] { ProbeClass->CallStaticVoid("ShowVideo", "()V"); }, "NoSuchMethodError"},
        {"a method of another signature", [&] { ProbeClass->CallStaticVoid("twice", "(I)V", {int32_t{1}}); },
         "NoSuchMethodError"},
        {"arguments that do not fit", [&] { ProbeClass->CallStatic("twice", "(I)I", {std::string("1")}); },
         "does not fit"},
        {"an answer the bridge cannot carry", [&] { ProbeClass->CallStatic("tooWide", "()J", {}); },
         "carries no answer of type J"},
        {"an answer of another type than asked",
         [&] { ProbeClass->CallStaticBool("nothing", "()Ljava/lang/String;"); }, "not a boolean"},
    };
    // The cases share one bridge and one thread, so an exception left pending by one would upset
    // those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no error raised";
        } catch (const NativeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        EXPECT_FALSE(Env->ExceptionCheck());
    }
    EXPECT_EQ(Echo("still here"), "still here");
}

TEST_F(JniBridgeTest, TheActivityComesFromThePlayersFieldAndPassesAsAnArgumentOfItsClass) {
    std::shared_ptr<NativeHandle> host = Bridge->FindClass(HostActivityClass);
    // Has to come before the first install, while the player's field is still unset.
    EXPECT_THROW(Bridge->CurrentActivity(), NativeError) << "no activity set yet";
    host->CallStaticVoid("install", "(Ljava/lang/String;)V", {std::string("first")});
    std::shared_ptr<NativeHandle> activity = Bridge->CurrentActivity();
    EXPECT_EQ(activity->ClassName(), HostActivityClass);
    const char* nameOf = "(Landroid/app/Activity;)Ljava/lang/String;";
    // The signature asks for an Activity while the handle's class is HostActivity, so the check of
    // arguments must accept a subclass and not just an equal name.
    EXPECT_EQ(ProbeClass->CallStaticString("nameOf", nameOf, {activity}), "first");

    host->CallStaticVoid("install", "(Ljava/lang/String;)V", {std::string("second")});
    // The activity is looked up again on each request; one remembered from the first call would
    // still answer "first".
    EXPECT_EQ(ProbeClass->CallStaticString("nameOf", nameOf, {Bridge->CurrentActivity()}), "second");
    EXPECT_EQ(ProbeClass->CallStaticString("nameOf", nameOf, {activity}), "first")
        << "a handle keeps its own object";

    EXPECT_THROW(ProbeClass->CallStatic("nameOf", nameOf, {ProbeClass}), NativeError)
        << "a class is not an activity";
    auto recorder = std::make_shared<NativeBridgeRecorder>();
    // Both bridges hand out the same C++ handle type, so the compiler cannot tell them apart and
    // the bridge has to refuse at run time.
    EXPECT_THROW(ProbeClass->CallStatic("nameOf", nameOf, {recorder->CurrentActivity()}), NativeError)
        << "a handle of another bridge";
}

TEST_F(JniBridgeTest, JavaAnswersReachTheWorldFromTheCallingThreadAndFromThreadsOfItsOwn) {
    Receiver* target = GameObject::Create("Target")->AddComponent<Receiver>();
    const char* answer = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    ProbeClass->CallStaticVoid("answer", answer,
                               {std::string("Target"), std::string("Hello"), std::string("金币")});
    // Java answered on this very thread, during the call, and still the receiver must not run
    // until the world's frame.
    EXPECT_TRUE(target->Received.empty()) << "answers wait for the next frame";
    World.RunHeadlessFrame();
    EXPECT_EQ(target->Received, std::vector<std::string>{"金币"});

    target->Received.clear();
    constexpr int Threads = 4, Each = 300;
    ProbeClass->CallStaticVoid("answerFromThreads", "(II)V", {int32_t{Threads}, int32_t{Each}});
    // A single frame has to deliver all 4 * 300 = 1200 answers, however the threads interleaved.
    World.RunHeadlessFrame();
    ASSERT_EQ(target->Received.size(), static_cast<size_t>(Threads * Each));
    std::map<std::string, int> next;
    for (const std::string& text : target->Received) {
        std::string thread = text.substr(0, text.find(':'));
        // Each text is a thread's name, a colon and a running number. The map starts every
        // thread's counter at 0, so a lost, doubled or swapped answer shows, while the order
        // between threads is left open.
        EXPECT_EQ(text, thread + ":" + std::to_string(next[thread]++)) << "each thread's answers in order";
    }
}

TEST_F(JniBridgeTest, AnAnswerAfterTheBridgeIsGoneIsDroppedQuietly) {
    Receiver* target = GameObject::Create("Target")->AddComponent<Receiver>();
    ProbeClass.reset();
    Bridge.reset();
    // With the bridge gone, the call is made in plain JNI, where class names are written with
    // slashes.
    jclass probe = Env->FindClass("com/gridmill/test/BridgeProbe");
    ASSERT_NE(probe, nullptr);
    jmethodID answer =
        Env->GetStaticMethodID(probe, "answer", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    jstring name = Env->NewStringUTF("Target");
    jstring method = Env->NewStringUTF("Hello");
    // The receiver is still in the world and listens for this message, so an empty list means the
    // answer was dropped and not that it had nowhere to go. The method's name serves as the text
    // too.
    Env->CallStaticVoidMethod(probe, answer, name, method, method);
    EXPECT_FALSE(Env->ExceptionCheck()) << "Java sees no error";
    // The check above does not end the test, so an exception it found is cleared here before the
    // thread goes on using JNI.
    Env->ExceptionClear();
    Env->DeleteLocalRef(name);
    Env->DeleteLocalRef(method);
    Env->DeleteLocalRef(probe);
    World.RunHeadlessFrame();
    EXPECT_TRUE(target->Received.empty());
}

// The game's thread on a phone may be one that Java did not start; the bridge attaches it on first use and
// detaches it as it ends.
TEST_F(JniBridgeTest, AThreadTheVmDoesNotKnowIsAttachedForItsCalls) {
    std::string answer;
    std::thread game([&] {
        // A JNIEnv is valid only on its own thread, so the one from SetUp cannot serve here. The
        // handle is local to the thread and is let go before the thread ends.
        std::shared_ptr<NativeHandle> probe = Bridge->FindClass(Probe);
        answer = probe->CallStaticString("echo", StringToString, {std::string("from a thread")}).value_or("");
    });
    // The join also makes the answer, written by the other thread, ready to read here.
    game.join();
    EXPECT_EQ(answer, "from a thread");
}

TEST_F(JniBridgeTest, WithoutAJavaVmNoBridgeIsMade) {
    EXPECT_THROW(JniBridge(nullptr, World), NativeError);
}

} // namespace
