// bind-templates: applies the view naming rule to view templates and stores each one's bound-component list,
// so the game reads the list and never applies the rule itself.
//
//   bind-templates [--check] TEMPLATE.json...
//
// Each template is rewritten in place with its list, keeping its layout and member order. With --check
// nothing is written: the tool fails when a stored list differs from what the rule gives. Either way it
// fails on names the rule rejects, bound nodes without their control, and paths that name two nodes.

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/boot/GameSetup.h"
#include "game/ui/TemplateBinder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::TemplateBinder;

constexpr const char* Bom = "\xEF\xBB\xBF";

bool ReadText(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    if (text.rfind(Bom, 0) == 0) {
        text.erase(0, 3);
    }
    return true;
}

// The indent the file was written with, so a rewrite changes only the list.
int IndentOf(const std::string& text) {
    size_t line = text.find('\n');
    if (line == std::string::npos) {
        return 2;
    }
    size_t first = text.find_first_not_of(' ', line + 1);
    return first == std::string::npos || first == line + 1 ? 2 : static_cast<int>(first - line - 1);
}

void Print(const std::vector<TemplateBinder::Binding>& bindings) {
    for (size_t i = 0; i < bindings.size(); ++i) {
        const TemplateBinder::Binding& b = bindings[i];
        std::printf("  %zu  %-28s %-14s \"%s\"\n", i, b.Field.c_str(), b.Type.c_str(), b.Path.c_str());
    }
}

// 0 when the template is bound (or up to date with --check), 1 when it is not.
int Process(const std::filesystem::path& file, bool check) {
    std::string text;
    if (!ReadText(file, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", file.string().c_str());
        return 1;
    }
    nlohmann::ordered_json edited = nlohmann::ordered_json::parse(text, nullptr, false);
    if (edited.is_discarded() || !edited.is_object()) {
        std::fprintf(stderr, "%s: not a JSON object\n", file.string().c_str());
        return 1;
    }
    // Sprites and fonts a template names resolve against the asset root the UI folder sits in.
    engine::Resources::SetRoot(std::filesystem::absolute(file).parent_path().parent_path());
    TemplateBinder::Result result = TemplateBinder::Bind(engine::Json::parse(text), file.string());
    for (const std::string& problem : result.Problems) {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    if (!result.Problems.empty()) {
        return 1;
    }
    if (check) {
        if (TemplateBinder::Stored(edited) == result.Bindings) {
            return 0;
        }
        std::fprintf(stderr, "%s: the stored list is out of date; the rule gives:\n", file.string().c_str());
        Print(result.Bindings);
        return 1;
    }
    TemplateBinder::Store(edited, result.Bindings);
    std::ofstream(file, std::ios::binary) << edited.dump(IndentOf(text)) << '\n';
    std::printf("%s: %zu bound\n", file.string().c_str(), result.Bindings.size());
    Print(result.Bindings);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "bind-templates: unknown option %s\n", arg.c_str());
            return 2;
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: bind-templates [--check] TEMPLATE.json...\n");
        return 2;
    }
    engine::World world;
    game::RegisterEverything();
    int failed = 0;
    for (const std::filesystem::path& file : files) {
        failed += Process(file, check);
    }
    return failed == 0 ? 0 : 1;
}
