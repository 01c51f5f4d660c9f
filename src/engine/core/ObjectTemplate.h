#pragma once
// Object trees described in JSON (templates and scenes), built through one component registry.

#include "engine/core/FieldReader.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Every component type that files can name registers its name once.
class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject&)>;
    template <class T>
    static void Add(const std::string& name) {
        Factories()[name] = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    }
    static bool Has(const std::string& name) { return Factories().count(name) > 0; }
    static Component* Create(const std::string& name, GameObject& go);

private:
    static std::map<std::string, Factory>& Factories();
};

// Builds objects from JSON. Objects are made under the world's inactive staging node, their fields read once
// the whole tree exists (so references by path resolve), and only then moved to their place, which runs
// Awake.
class ObjectBuilder {
public:
    explicit ObjectBuilder(std::string source) : _context(std::move(source)) {}
    GameObject* Build(const Json& description);
    // Reads every component's fields; call after all tops are built.
    void ReadFields();
    // Moves each built top under `parent` (null: the top level), keeping its local pose.
    void Place(Transform* parent);
    const std::vector<GameObject*>& Tops() const { return _tops; }

private:
    GameObject* BuildNode(const Json& description, Transform* parent, int depth);
    void BuildComponents(const Json& description, GameObject& go);
    LoadContext _context;
    std::vector<GameObject*> _tops;
    std::vector<std::pair<Component*, const Json*>> _fields;
};

class ObjectTemplate {
public:
    ObjectTemplate(Json description, std::string path);
    static std::shared_ptr<ObjectTemplate> LoadFile(const std::string& file, const std::string& path);
    // A new copy under `parent` (null: the top level).
    GameObject* Instantiate(Transform* parent = nullptr) const;
    const std::string& Path() const { return _path; }
    const Json& Description() const { return _description; }

private:
    Json _description;
    std::string _path;
};

// Reads a JSON file, skipping a UTF-8 byte-order mark; logs and returns null JSON on failure.
Json ReadJsonFile(const std::string& file);

} // namespace engine
