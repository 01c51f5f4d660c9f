#pragma once
// The naming rule in use: a node named <Prefix>_<Name> is bound to its control of the kind the prefix stands
// for, once per prefix (Btn_Img_Icon gives Btn_Icon, its button, and Img_Icon, its image). It is applied
// when view templates are prepared (tools/bind-templates), never while the game runs.

#include "game/ui/IAutoBindRuleHelper.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class DefaultAutoBindRuleHelper : public IAutoBindRuleHelper {
public:
    DefaultAutoBindRuleHelper();

    // Logs the error line and stops at the first part that is no prefix; bindings appended before it stay.
    bool IsValidBind(const engine::Transform& target, std::vector<std::string>& filedNames,
                     std::vector<std::string>& componentTypeNames) override;

    // Prefix to kind of control, case-sensitive.
    const std::map<std::string, std::string>& Prefixes() const { return m_PrefixesDict; }

private:
    std::map<std::string, std::string> m_PrefixesDict;
};

} // namespace game
