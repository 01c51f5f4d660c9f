#pragma once
// Reads one component's fields from a JSON object of a template or scene file.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// What a file's references resolve against: its top-level objects, by "/"-separated path of names.
class LoadContext {
public:
    explicit LoadContext(std::string source) : _source(std::move(source)) {}
    void AddTop(GameObject* object) { _tops.push_back(object); }
    GameObject* Resolve(const std::string& path) const;
    const std::string& Source() const { return _source; }

private:
    std::string _source;
    std::vector<GameObject*> _tops;
};

class FieldReader {
public:
    FieldReader(const Json& fields, const LoadContext& context) : _fields(fields), _context(context) {}

    bool Has(const char* key) const { return _fields.contains(key); }
    const Json& Raw() const { return _fields; }
    const LoadContext& Context() const { return _context; }

    // Each Read leaves `out` unchanged when the key is absent; a value of the wrong shape is logged.
    void Read(const char* key, float& out) const;
    void Read(const char* key, int& out) const;
    void Read(const char* key, bool& out) const;
    void Read(const char* key, std::string& out) const;
    void Read(const char* key, Vec2& out) const;
    void Read(const char* key, Vec3& out) const;
    void Read(const char* key, Color& out) const;
    void Read(const char* key, std::vector<int>& out) const;
    void Read(const char* key, std::vector<float>& out) const;
    void Read(const char* key, std::vector<std::string>& out) const;
    template <class E>
    void ReadEnum(const char* key, E& out) const {
        int v = static_cast<int>(out);
        Read(key, v);
        out = static_cast<E>(v);
    }

    // A reference to an object of the same file, by path.
    GameObject* ObjectRef(const char* key) const;
    template <class C>
    C* ComponentRef(const char* key) const {
        GameObject* go = ObjectRef(key);
        if (!go) {
            return nullptr;
        }
        C* c = go->GetComponent<C>();
        if (!c) {
            Warn(key, "object has no component of the wanted type");
        }
        return c;
    }
    template <class C>
    std::vector<C*> ComponentRefs(const char* key) const {
        std::vector<C*> out;
        for (const std::string& path : Strings(key)) {
            GameObject* go = _context.Resolve(path);
            out.push_back(go ? go->GetComponent<C>() : nullptr);
        }
        return out;
    }
    // A reference to an asset, by resource path.
    template <class A>
    std::shared_ptr<A> Asset(const char* key) const {
        std::string path;
        Read(key, path);
        if (path.empty()) {
            return nullptr;
        }
        auto asset = Resources::Load<A>(path);
        if (!asset) {
            Warn(key, "no asset at " + path);
        }
        return asset;
    }
    template <class A>
    std::vector<std::shared_ptr<A>> Assets(const char* key) const {
        std::vector<std::shared_ptr<A>> out;
        for (const std::string& path : Strings(key)) {
            auto asset = Resources::Load<A>(path);
            if (!asset) {
                Warn(key, "no asset at " + path);
            }
            out.push_back(asset);
        }
        return out;
    }

private:
    std::vector<std::string> Strings(const char* key) const;
    void Warn(const char* key, const std::string& what) const;
    const Json& _fields;
    const LoadContext& _context;
};

} // namespace engine
