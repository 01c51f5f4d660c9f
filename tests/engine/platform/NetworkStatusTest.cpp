/*
 * Checks the online test with a replaceable answer and against the real machine. The override
 * tests count calls and vary the answer to show that each question is asked anew. The last test
 * compares the system's answer with one worked out here from Linux interface data, so it holds on
 * machines with or without a network.
 */
#include "engine/platform/NetworkStatus.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <net/if.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// The same question answered another way than the code asks it (interface flags from /sys, IPv6 addresses
// from /proc, the IPv4 address by ioctl), so a wrong or constant answer shows.
bool HasIpv4(const std::string& name) {
    // The socket sends nothing; ioctl just needs one to ask about interfaces.
    int probe = socket(AF_INET, SOCK_DGRAM, 0);
    if (probe < 0) {
        return false;
    }
    ifreq request{};
    // The request starts zeroed and the last byte is left alone, so a long name still ends in a
    // zero.
    std::strncpy(request.ifr_name, name.c_str(), IFNAMSIZ - 1);
    // The request fails when the interface has no IPv4 address, so success alone is the answer.
    bool found = ioctl(probe, SIOCGIFADDR, &request) == 0;
    close(probe);
    return found;
}

bool HasIpv6(const std::string& name) {
    std::ifstream table("/proc/net/if_inet6");
    std::string address, index, prefix, scope, flags, device;
    // Each row has six columns with the device name last. If the table cannot be opened, the loop
    // does not run and the answer is no.
    while (table >> address >> index >> prefix >> scope >> flags >> device) {
        if (device == name) {
            return true;
        }
    }
    return false;
}

bool SomeInterfaceBesidesLoopbackIsUpWithAnAddress() {
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net")) {
        unsigned long flags = 0;
        // The file holds a hexadecimal number. 0x1003 has the up bit 0x1 and counts; 0x9 also has
        // the loopback bit 0x8 and is passed over. A failed read leaves zero, which means down.
        std::ifstream(entry.path() / "flags") >> std::hex >> flags;
        std::string name = entry.path().filename().string();
        bool up = (flags & IFF_UP) != 0;
        bool loopback = (flags & IFF_LOOPBACK) != 0;
        if (up && !loopback && (HasIpv4(name) || HasIpv6(name))) {
            return true;
        }
    }
    return false;
}

class NetworkStatusTest : public ::testing::Test {
protected:
    // The overrides capture locals of the tests by reference, so they must not outlive them.
    void TearDown() override { NetworkStatus::ClearOverride(); }
};

TEST_F(NetworkStatusTest, TheOverrideIsAskedOnEveryCall) {
    int calls = 0;
    // True on odd calls and false on even ones, so a remembered answer would break the pattern.
    NetworkStatus::SetOverride([&] { return ++calls % 2 == 1; });
    std::vector<bool> answers;
    for (int i = 0; i < 4; ++i) {
        answers.push_back(NetworkStatus::IsAvailable());
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false})) << "nothing is cached";
    EXPECT_EQ(calls, 4);
}

TEST_F(NetworkStatusTest, StaysOfflineForAsLongAsTheDeviceIs) {
    NetworkStatus::SetOverride([] { return false; });
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(NetworkStatus::IsAvailable());
    }
}

TEST_F(NetworkStatusTest, ClearingTheOverrideAsksTheSystemAgain) {
    int calls = 0;
    NetworkStatus::SetOverride([&] {
        ++calls;
        return true;
    });
    NetworkStatus::ClearOverride();
    bool answer = NetworkStatus::IsAvailable();
    // Zero calls shows that the cleared override was not asked, even where the system's answer
    // happens to be true as well.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(answer, SomeInterfaceBesidesLoopbackIsUpWithAnAddress())
        << "the machine's own interfaces decide";
}

} // namespace
