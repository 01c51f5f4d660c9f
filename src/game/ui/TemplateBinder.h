#pragma once
// Prepares view templates: applies the naming rule to every node of a template and stores the resulting
// bound-component list in the template's ComponentAutoBindTool, which the game reads at run time without
// ever applying the rule itself. tools/bind-templates runs it over the templates under assets/UI.

#include "engine/core/FieldReader.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

class TemplateBinder {
public:
    // One entry of the list: the node's path from the template's root ("" for the root), the kind of
    // control, and the view field it is meant for ("m_Btn_Play").
    struct Binding {
        std::string Path;
        std::string Type;
        std::string Field;
        bool operator==(const Binding&) const = default;
    };
    struct Result {
        // In binding order: nodes depth first, the root first and children in order, then a node's prefixes
        // in the order they are written.
        std::vector<Binding> Bindings;
        // Names the rule rejects, bound nodes without the control, and paths that name two nodes.
        std::vector<std::string> Problems;
    };

    // Builds the template out of sight in the current world, applies the rule, and removes the copy again.
    static Result Bind(const engine::Json& description, const std::string& source);
    // The list a template holds now; empty when its root has no ComponentAutoBindTool.
    static std::vector<Binding> Stored(const nlohmann::ordered_json& description);
    // Writes the list into the root's ComponentAutoBindTool, adding one when there is none; every other
    // member keeps its place.
    static void Store(nlohmann::ordered_json& description, const std::vector<Binding>& bindings);
};

} // namespace game
