/*
 * Finds asset files under one root and shares loaded assets through a cache. LoadErased looks in
 * the cache first, then runs the loader registered for the type; the two built-in loaders get
 * their file from Locate. Root, cache and loader table are process-wide statics made on first use.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Texture.h"

#include <map>
#include <utility>

namespace engine {
namespace {

std::filesystem::path& RootPath() {
    static std::filesystem::path root = "assets";
    return root;
}

// The type is part of the key, so one path can hold both a texture and a template, and Load's cast
// back from void matches what was stored.
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    return cache;
}

bool IsSafeRelative(const std::string& path) {
    // Resource paths come from data files; keep them inside the asset root.
    std::filesystem::path p(path);
    if (p.is_absolute()) {
        return false;
    }
    for (const auto& part : p) {
        // Whole parts are compared: "a/../b" is refused, while a name such as "a..b" passes.
        if (part == "..") {
            return false;
        }
    }
    return !path.empty();
}

} // namespace

void Resources::SetRoot(std::filesystem::path root) {
    RootPath() = std::move(root);
    // Cached assets came from the old root; those still held elsewhere live on through their
    // shared pointers.
    ClearCache();
}

const std::filesystem::path& Resources::Root() {
    return RootPath();
}

std::filesystem::path Resources::Locate(const std::string& path, const std::string& extension) {
    if (!IsSafeRelative(path)) {
        return {};
    }
    std::filesystem::path file = RootPath() / (path + extension);
    std::error_code ec;
    // The error_code overload does not throw; a failed lookup counts as no file.
    return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path{};
}

void Resources::ClearCache() {
    Cache().clear();
}

std::unordered_map<std::type_index, Resources::Erased>& Resources::Loaders() {
    static std::unordered_map<std::type_index, Erased> loaders = [] {
        std::unordered_map<std::type_index, Erased> l;
        l[typeid(Texture)] = [](const std::string& path) -> std::shared_ptr<void> {
            auto file = Locate(path, ".png");
            return file.empty() ? nullptr : Texture::LoadPng(file.string());
        };
        l[typeid(ObjectTemplate)] = [](const std::string& path) -> std::shared_ptr<void> {
            auto file = Locate(path, ".json");
            return file.empty() ? nullptr : ObjectTemplate::LoadFile(file.string(), path);
        };
        return l;
    }();
    return loaders;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
    auto key = std::make_pair(type, path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    auto& loaders = Loaders();
    auto loader = loaders.find(type);
    if (loader == loaders.end()) {
        Log::Error(std::string("Resources: no loader for ") + type.name());
        return nullptr;
    }
    std::shared_ptr<void> asset = loader->second(path);
    // Only successes are kept, so a path that gave null is tried again on the next request.
    if (asset) {
        cache[key] = asset;
    }
    return asset;
}

} // namespace engine
