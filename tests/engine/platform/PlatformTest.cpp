/*
 * Checks where the game keeps its data by changing the environment and asking for the default
 * directory. The cases go from a usable home, through a home in which no folder can be made, to no
 * home at all.
 */
#include "engine/platform/Platform.h"
#include "EnvironmentVariable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EnvironmentVariable;
using testing_support::TempDir;

namespace {

TEST(PlatformTest, TheDataDirectoryIsMadeUnderTheUsersHome) {
    TempDir home;
    EnvironmentVariable homeVar("HOME", home.Path().string());
    // Where it is set, this variable takes precedence over HOME for user data, so it is removed to
    // make HOME decide.
    EnvironmentVariable xdg("XDG_DATA_HOME", std::nullopt);
    std::filesystem::path dir = Platform::DefaultDataDirectory();
    EXPECT_TRUE(std::filesystem::is_directory(dir)) << dir;
    auto relative = std::filesystem::relative(dir, home.Path());
    // The first part of the relative path; it would be ".." if the directory lay outside the home.
    EXPECT_EQ(*relative.begin(), ".local") << dir;
    EXPECT_NE(dir.string().find("Gridmill"), std::string::npos) << dir;
}

TEST(PlatformTest, FallsBackWhenSdlCannotMakeTheDirectory) {
    TempDir temp;
    // A home that is a file: SDL cannot make folders in it.
    std::filesystem::path notAFolder = temp.Write("home", "");
    {
        EnvironmentVariable homeVar("HOME", notAFolder.string());
        EnvironmentVariable xdg("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(Platform::DefaultDataDirectory(), notAFolder / ".local" / "share" / "Gridmill");
    }
    // Without a home there is nothing to build a path on, so the answer is a relative one.
    EnvironmentVariable noHome("HOME", std::nullopt);
    EnvironmentVariable xdg("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(Platform::DefaultDataDirectory(), std::filesystem::path("data"));
}

} // namespace
