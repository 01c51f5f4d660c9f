#include "game/ui/DefaultAutoBindRuleHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

namespace {

// Every part between underscores, empty ones included: "Btn__Music" has three.
std::vector<std::string> SplitAtUnderscores(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = name.find('_'); at != std::string::npos; at = name.find('_', start)) {
        parts.push_back(name.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(name.substr(start));
    return parts;
}

} // namespace

DefaultAutoBindRuleHelper::DefaultAutoBindRuleHelper() {
    // The kinds are the names ComponentAutoBindTool finds controls by. Kinds the toolkit has no control for
    // still have their prefix, so a name using one binds nothing rather than failing the rule. The game has
    // no rich-text label and no recycling scroll view, so those two have no prefix at all and are reported
    // like any unknown one.
    const std::pair<const char*, const char*> rows[] = {
        {"Trans", "Transform"},
        {"OldAnim", "AnimationPlayer"},
        {"NewAnim", "AnimationStateMachine"},
        {"Rect", "RectTransform"},
        {"Canvas", "Canvas"},
        {"Group", "CanvasGroup"},
        {"VGroup", "VerticalLayout"},
        {"HGroup", "HorizontalLayout"},
        {"GGroup", "GridLayout"},
        {"TGroup", "ToggleGroup"},
        {"Btn", "Button"},
        {"Img", "Image"},
        {"RImg", "RawImage"},
        {"Txt", "Text"},
        {"Input", "InputField"},
        {"Slider", "Slider"},
        {"Mask", "Mask"},
        {"Mask2D", "RectMask"},
        {"Tog", "Toggle"},
        {"Sbar", "ScrollBar"},
        {"SRect", "ScrollView"},
        {"Drop", "Dropdown"},
        // The toolkit's Image is the sliced, filled image too: a filled image with a bordered sprite.
        {"SLImg", "Image"},
    };
    for (const auto& [prefix, kind] : rows) {
        m_PrefixesDict.emplace(prefix, kind);
    }
}

bool DefaultAutoBindRuleHelper::IsValidBind(const engine::Transform& target,
                                            std::vector<std::string>& filedNames,
                                            std::vector<std::string>& componentTypeNames) {
    const std::string& name = target.GetGameObject().Name();
    std::vector<std::string> parts = SplitAtUnderscores(name);
    if (parts.size() == 1) {
        return false;
    }
    const std::string& baseName = parts.back();
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        auto it = m_PrefixesDict.find(parts[i]);
        if (it == m_PrefixesDict.end()) {
            engine::Log::Error(name + "的命名中" + parts[i] + "不存在对应的组件类型，绑定失败");
            return false;
        }
        filedNames.push_back(parts[i] + "_" + baseName);
        componentTypeNames.push_back(it->second);
    }
    return true;
}

} // namespace game
