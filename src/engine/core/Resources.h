#pragma once
// Assets by relative, "/"-separated path without extension, from one asset root. Missing paths give null.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // A loader turns a resource path into an asset of one type; modules register theirs once.
    template <class T>
    static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string& path)> loader) {
        Loaders()[typeid(T)] = [loader](const std::string& path) -> std::shared_ptr<void> {
            return loader(path);
        };
    }
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }
    // The file for `path` with `extension` under the root, or empty when there is none.
    static std::filesystem::path Locate(const std::string& path, const std::string& extension);
    static void ClearCache();

private:
    using Erased = std::function<std::shared_ptr<void>(const std::string&)>;
    static std::unordered_map<std::type_index, Erased>& Loaders();
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
};

} // namespace engine
