#pragma once
// A naming rule for view templates: which nodes are bound, under which names, to which kinds of control.

#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class IAutoBindRuleHelper {
public:
    virtual ~IAutoBindRuleHelper() = default;
    // True when `target`'s name follows the rule and the node is to be bound. Each binding found appends its
    // name to `filedNames` and its kind of control to `componentTypeNames`, at the same position in both.
    virtual bool IsValidBind(const engine::Transform& target, std::vector<std::string>& filedNames,
                             std::vector<std::string>& componentTypeNames) = 0;
};

} // namespace game
