// make-sounds <out-dir>: synthesises the game's music and sound effects into <out-dir>/Sounds/.
// Every sound is made from fixed numbers and seeded noise, so the files come out the same on every build.

#include "Effects.h"
#include "Music.h"
#include "WavWriter.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-sounds <out-dir>\n";
        return 2;
    }
    std::filesystem::path dir = std::filesystem::path(argv[1]) / "Sounds";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    using sounds::Sound;
    std::vector<std::pair<std::string, std::function<Sound()>>> jobs{
        {"BGM", sounds::MakeMusic},
        {"Finish", sounds::MakeFinish},
        {"UI_Btn", sounds::MakeClick},
    };
    for (int i = 2; i <= 5; ++i) {
        jobs.emplace_back("Cut" + std::to_string(i), [i] { return sounds::MakeCut(i); });
    }
    for (int i = 1; i <= 3; ++i) {
        jobs.emplace_back("Gold" + std::to_string(i), [i] { return sounds::MakeGold(i); });
    }
    for (const auto& [name, make] : jobs) {
        std::filesystem::path file = dir / (name + ".wav");
        if (!sounds::WriteWav(make(), file)) {
            std::cerr << "make-sounds: cannot write " << file.string() << "\n";
            return 1;
        }
    }
    return 0;
}
