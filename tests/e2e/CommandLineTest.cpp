// The executable's --size and --verbose: a size is two whole numbers of pixels joined by an x, and anything
// else is refused with the reason, before a window opens.

#include "app/Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::optional<app::Options> Parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "gridmill");
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(CommandLineTest, ASizeIsWidthByHeightInPixels) {
    std::string error;
    auto options = Parse({"--headless", "--size", "444x960", "--verbose"}, error);
    ASSERT_TRUE(options) << error;
    ASSERT_TRUE(options->size);
    EXPECT_EQ(options->size->width, 444);
    EXPECT_EQ(options->size->height, 960);
    EXPECT_TRUE(options->verbose);
    auto plain = Parse({}, error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->size) << "no size: the runners keep their own";
    EXPECT_FALSE(plain->verbose);
}

TEST(CommandLineTest, AnyOtherSizeIsRefusedWithTheReason) {
    for (const char* bad : {"540", "540x", "x960", "540x960x2", "0x960", "540x-960", "540X960", "99999x960",
                            "5e2x960", " 540x960", ""}) {
        std::string error;
        EXPECT_FALSE(Parse({"--size", bad}, error)) << bad;
        EXPECT_NE(error.find("--size needs WIDTHxHEIGHT"), std::string::npos) << bad << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(Parse({"--size"}, error));
    EXPECT_EQ(error, "--size needs a value");
}

} // namespace
