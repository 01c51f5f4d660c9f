/*
 * Turns JSON descriptions into object trees and fills in their components. Build only queues each
 * component with a pointer to its JSON in `_fields`; ReadFields works through that queue and Place
 * moves the tops. The JSON given to Build must therefore stay alive and unmoved until ReadFields
 * has run. A bad component or child is logged and left out while the rest of the tree is still
 * built.
 */
#include "engine/core/ObjectTemplate.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <fstream>
#include <sstream>

namespace engine {

// A function-local static is made on first use, so Add can run from another file's static
// initialiser whatever order those run in.
std::map<std::string, ComponentRegistry::Factory>& ComponentRegistry::Factories() {
    static std::map<std::string, Factory> factories;
    return factories;
}

Component* ComponentRegistry::Create(const std::string& name, GameObject& go) {
    auto it = Factories().find(name);
    return it == Factories().end() ? nullptr : it->second(go);
}

Json ReadJsonFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("cannot open " + file);
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        text.erase(0, 3);
    }
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        Log::Error(file + ": " + e.what());
        return nullptr;
    }
}

namespace {

// Far deeper than any template we make; a file nested deeper is damaged, and following it would only
// exhaust the stack.
constexpr int MaxDepth = 64;

} // namespace

GameObject* ObjectBuilder::Build(const Json& description) {
    GameObject* top = BuildNode(description, &World::Current().Staging(), 0);
    // A refused description gives null and is not recorded, which lets Place use each entry of
    // `_tops` without a test.
    if (top) {
        _tops.push_back(top);
        _context.AddTop(top);
    }
    return top;
}

GameObject* ObjectBuilder::BuildNode(const Json& d, Transform* parent, int depth) {
    if (!d.is_object()) {
        Log::Error(_context.Source() + ": an object must be a JSON object");
        return nullptr;
    }
    // The top has depth 0, so depths 0 to 63 are built and a node at 64 is dropped with all below
    // it; its ancestors and their other children stay.
    if (depth >= MaxDepth) {
        Log::Error(_context.Source() + ": objects nested deeper than " + std::to_string(MaxDepth));
        return nullptr;
    }
    const Json* nameValue = d.contains("name") ? &d["name"] : nullptr;
    std::string name = nameValue && nameValue->is_string() ? nameValue->get<std::string>() : "GameObject";
    if (nameValue && !nameValue->is_string()) {
        Log::Error(_context.Source() + ": an object's name must be a text");
    }
    bool rect = d.contains("rect");
    GameObject* go = rect ? GameObject::CreateUI(name, parent) : GameObject::Create(name, parent);
    bool active = true;
    FieldReader pose(d, _context);
    pose.Read("active", active);
    go->SetActive(active);
    Transform& t = go->GetTransform();
    // Position and scale start from the new transform's own values and rotation from zero, so
    // SetLocalPose has a full pose to set whichever keys the JSON holds.
    Vec3 position = t.LocalPosition(), euler{}, scale = t.LocalScale();
    pose.Read("position", position);
    pose.Read("rotation", euler);
    pose.Read("scale", scale);
    t.SetLocalPose(position, Quat::Euler(euler), scale);
    if (rect) {
        // The rect belongs to the transform and is queued before the object's components, so it is
        // read before them. Children are built last, so a parent's fields are read before its
        // children's.
        _fields.emplace_back(&t, &d["rect"]);
    }
    BuildComponents(d, *go);
    if (d.contains("children")) {
        if (!d["children"].is_array()) {
            Log::Error(_context.Source() + ": children of " + name + " must be a list");
        } else {
            for (const Json& child : d["children"]) {
                BuildNode(child, &t, depth + 1);
            }
        }
    }
    return go;
}

void ObjectBuilder::BuildComponents(const Json& d, GameObject& go) {
    if (!d.contains("components")) {
        return;
    }
    if (!d["components"].is_array()) {
        Log::Error(_context.Source() + ": components of " + go.Name() + " must be a list");
        return;
    }
    for (const Json& c : d["components"]) {
        const Json* type = c.is_object() && c.contains("type") ? &c["type"] : nullptr;
        if (!type || !type->is_string()) {
            Log::Error(_context.Source() + ": a component of " + go.Name() + " has no type name");
            continue;
        }
        Component* component = ComponentRegistry::Create(type->get<std::string>(), go);
        if (!component) {
            Log::Error(_context.Source() + ": unknown component type \"" + type->get<std::string>() +
                       "\" on " + go.Name());
            continue;
        }
        _fields.emplace_back(component, &c);
    }
}

void ObjectBuilder::ReadFields() {
    for (auto& [component, fields] : _fields) {
        FieldReader reader(*fields, _context);
        component->Read(reader);
    }
    // The queue points into the caller's JSON; clearing it keeps a second call from reading the
    // same fields again or following pointers to JSON that is gone.
    _fields.clear();
}

void ObjectBuilder::Place(Transform* parent) {
    for (GameObject* top : _tops) {
        // With false the local pose stays as described: position (1,0,0) under an unturned,
        // unscaled parent at (5,0,0) ends up at (6,0,0).
        top->GetTransform().SetParent(parent, false);
    }
}

ObjectTemplate::ObjectTemplate(Json description, std::string path)
    : _description(std::move(description)), _path(std::move(path)) {}

std::shared_ptr<ObjectTemplate> ObjectTemplate::LoadFile(const std::string& file, const std::string& path) {
    Json j = ReadJsonFile(file);
    // One test covers a failed read, which gives null JSON, and a file whose top level is
    // something else, such as a list.
    if (!j.is_object()) {
        return nullptr;
    }
    return std::make_shared<ObjectTemplate>(std::move(j), path);
}

GameObject* ObjectTemplate::Instantiate(Transform* parent) const {
    // The queued pointers lead into `_description`, which outlives this local builder. If Build
    // refuses the description, the two later steps have nothing to do and null is returned.
    ObjectBuilder builder(_path);
    GameObject* go = builder.Build(_description);
    builder.ReadFields();
    builder.Place(parent);
    return go;
}

} // namespace engine
