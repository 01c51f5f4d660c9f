#include "engine/core/ObjectTemplate.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <fstream>
#include <sstream>

namespace engine {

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

GameObject* ObjectBuilder::Build(const Json& description) {
    GameObject* top = BuildNode(description, &World::Current().Staging());
    if (top) {
        _tops.push_back(top);
        _context.AddTop(top);
    }
    return top;
}

GameObject* ObjectBuilder::BuildNode(const Json& d, Transform* parent) {
    if (!d.is_object()) {
        Log::Error(_context.Source() + ": an object must be a JSON object");
        return nullptr;
    }
    std::string name = d.value("name", std::string("GameObject"));
    bool rect = d.contains("rect");
    GameObject* go = rect ? GameObject::CreateUI(name, parent) : GameObject::Create(name, parent);
    go->SetActive(d.value("active", true));
    Transform& t = go->GetTransform();
    FieldReader pose(d, _context);
    Vec3 position = t.LocalPosition(), euler{}, scale = t.LocalScale();
    pose.Read("position", position);
    pose.Read("rotation", euler);
    pose.Read("scale", scale);
    t.SetLocalPose(position, Quat::Euler(euler), scale);
    if (rect) {
        _fields.emplace_back(&t, &d["rect"]);
    }
    if (d.contains("components")) {
        for (const Json& c : d["components"]) {
            std::string type = c.value("type", std::string());
            Component* component = ComponentRegistry::Create(type, *go);
            if (!component) {
                Log::Error(_context.Source() + ": unknown component type \"" + type + "\" on " + name);
                continue;
            }
            _fields.emplace_back(component, &c);
        }
    }
    if (d.contains("children")) {
        for (const Json& child : d["children"]) {
            BuildNode(child, &t);
        }
    }
    return go;
}

void ObjectBuilder::ReadFields() {
    for (auto& [component, fields] : _fields) {
        FieldReader reader(*fields, _context);
        component->Read(reader);
    }
    _fields.clear();
}

void ObjectBuilder::Place(Transform* parent) {
    for (GameObject* top : _tops) {
        top->GetTransform().SetParent(parent, false);
    }
}

ObjectTemplate::ObjectTemplate(Json description, std::string path)
    : _description(std::move(description)), _path(std::move(path)) {}

std::shared_ptr<ObjectTemplate> ObjectTemplate::LoadFile(const std::string& file, const std::string& path) {
    Json j = ReadJsonFile(file);
    if (!j.is_object()) {
        return nullptr;
    }
    return std::make_shared<ObjectTemplate>(std::move(j), path);
}

GameObject* ObjectTemplate::Instantiate(Transform* parent) const {
    ObjectBuilder builder(_path);
    GameObject* go = builder.Build(_description);
    builder.ReadFields();
    builder.Place(parent);
    return go;
}

} // namespace engine
