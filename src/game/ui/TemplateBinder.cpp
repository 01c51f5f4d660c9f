/*
 * Derives a template's control bindings from its node names and keeps them in the template's JSON.
 * Bind instantiates a temporary copy, lets Walk go through it depth first to gather bindings and
 * problems side by side, then destroys the copy. Stored and Store work on the JSON alone, without
 * a world, and both reach the list through ToolOf.
 */
#include "game/ui/TemplateBinder.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/World.h"
#include "game/ui/ComponentAutoBindTool.h"
#include "game/ui/DefaultAutoBindRuleHelper.h"

namespace game {

namespace {

constexpr const char* ToolType = "ComponentAutoBindTool";

class Walk {
public:
    Walk(engine::Transform& root, const std::string& source) : _root(root), _source(source) {}

    void Visit(engine::Transform& node, const std::string& path) {
        // Both lists grow over the whole walk, so only the entries from here on belong to this
        // node. If three are held when Btn_Img_Icon is visited, first is 3 and entries 3 and 4 are
        // added.
        size_t first = _fields.size();
        RuleOn(node);
        for (size_t i = first; i < _fields.size(); ++i) {
            Add(node, path, _fields[i], _kinds[i]);
        }
        for (engine::Transform* child = node.FirstChild(); child; child = child->NextSibling()) {
            const std::string& name = child->GetGameObject().Name();
            Visit(*child, path.empty() ? name : path + "/" + name);
        }
    }
    TemplateBinder::Result Take() { return std::move(_result); }

private:
    // The rule reports a bad name only through the log; those lines are this template's problems.
    void RuleOn(engine::Transform& node) {
        // The sink is swapped for this one call and put back right after it. Meanwhile lines below
        // error level are dropped, and nothing is passed on to the previous sink.
        engine::Log::Sink previous =
            engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
                if (level == engine::LogLevel::Error) {
                    _result.Problems.push_back(_source + ": " + std::string(line));
                }
            });
        _rule.IsValidBind(node, _fields, _kinds);
        engine::Log::SetSink(previous);
    }
    void Add(engine::Transform& node, const std::string& path, const std::string& field,
             const std::string& kind) {
        if (!ComponentAutoBindTool::FindKind(node.GetGameObject(), kind)) {
            _result.Problems.push_back(_source + ": \"" + path + "\" is bound as " + kind +
                                       " but has no such control");
        }
        // The game finds the node again by its path alone, so the path must lead back to this very
        // node. Two siblings with the same name share one path; Find returns one node for it, and
        // the other is reported.
        if (_root.Find(path) != &node) {
            _result.Problems.push_back(_source + ": \"" + path + "\" names more than one node");
        }
        // Added even when a problem was reported above, so the entries after it keep their
        // positions.
        _result.Bindings.push_back({path, kind, "m_" + field});
    }

    engine::Transform& _root;
    const std::string& _source;
    DefaultAutoBindRuleHelper _rule;
    std::vector<std::string> _fields, _kinds;
    TemplateBinder::Result _result;
};

// The root's ComponentAutoBindTool entry, const or not as the template is.
template <class J>
J* ToolOf(J& description) {
    // The contains check has to come first: indexing a missing key would insert a null member into
    // a mutable description and is undefined on a const one.
    if (!description.contains("components") || !description["components"].is_array()) {
        return nullptr;
    }
    for (J& c : description["components"]) {
        if (c.is_object() && c.value("type", std::string()) == ToolType) {
            return &c;
        }
    }
    return nullptr;
}

} // namespace

TemplateBinder::Result TemplateBinder::Bind(const engine::Json& description, const std::string& source) {
    engine::World& world = engine::World::Current();
    // Under the inactive staging node no view code runs while the rule looks at the nodes.
    engine::GameObject* copy = engine::ObjectTemplate(description, source).Instantiate(&world.Staging());
    if (!copy) {
        return {{}, {source + ": not a template"}};
    }
    Walk walk(copy->GetTransform(), source);
    walk.Visit(copy->GetTransform(), "");
    // The walk refers to the copy's nodes, so it must be finished by now. What Take returns is
    // made of strings only and outlives the copy.
    engine::GameObject::Destroy(copy);
    world.FlushDestroyed();
    return walk.Take();
}

std::vector<TemplateBinder::Binding> TemplateBinder::Stored(const nlohmann::ordered_json& description) {
    std::vector<Binding> out;
    const nlohmann::ordered_json* tool = ToolOf(description);
    if (!tool || !tool->contains("m_BindComs") || !(*tool)["m_BindComs"].is_array()) {
        return out;
    }
    for (const nlohmann::ordered_json& entry : (*tool)["m_BindComs"]) {
        // Entries that are not objects are skipped, and absent members read as empty strings.
        if (entry.is_object()) {
            out.push_back({entry.value("path", std::string()), entry.value("type", std::string()),
                           entry.value("field", std::string())});
        }
    }
    return out;
}

void TemplateBinder::Store(nlohmann::ordered_json& description, const std::vector<Binding>& bindings) {
    nlohmann::ordered_json* tool = ToolOf(description);
    if (!tool) {
        // If the components member is absent, indexing creates it as null and push_back turns that
        // into an array. The new entry goes last, so back() is the tool.
        description["components"].push_back({{"type", ToolType}});
        tool = &description["components"].back();
    }
    // Built from nothing and then assigned whole, so no entry of an earlier list survives.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Binding& b : bindings) {
        list.push_back({{"path", b.Path}, {"type", b.Type}, {"field", b.Field}});
    }
    (*tool)["m_BindComs"] = std::move(list);
}

} // namespace game
