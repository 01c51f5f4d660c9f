#include "game/ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameManager.h"
#include "game/platform/AudioManager.h"
#include "game/ui/ComponentAutoBindTool.h"
#include "game/ui/UIBtnScaleEffect.h"

#include <algorithm>

namespace game {

void UIManager::Awake() {
    _allUI.emplace();
    Transform = GetGameObject().GetRectTransform();
}

void UIManager::Notif(UIName uIName, UIinfo uIinfo, std::any data) {
    // No registry yet, or its root is gone with the world it lived in.
    if (!_allUI || !Transform) {
        return;
    }
    if (!Find(uIName)) {
        if (uIinfo != UIinfo::OpenView || !Load(uIName)) {
            return;
        }
    }
    // Held by handle: the view's own handling may open other views, which reorders the list.
    engine::Handle<AbstractUI> view = Find(uIName);
    view->Notif(uIinfo, std::move(data));
    if (!view) {
        return;
    }
    if (uIinfo == UIinfo::CloseView) {
        view->GetGameObject().SetActive(false);
    } else if (uIinfo == UIinfo::OpenView) {
        view->GetGameObject().SetActive(true);
        if (uIName != UIName::OnlineView && !GameManager::I().IsConnectedInternet()) {
            Notif(UIName::OnlineView, UIinfo::OpenView);
        }
    }
}

void UIManager::NotifAll(UIinfo info, std::any data) {
    if (!_allUI) {
        return;
    }
    // A view's handling may open another view, which changes the list; walk a copy.
    std::vector<engine::Handle<AbstractUI>> views = *_allUI;
    for (const engine::Handle<AbstractUI>& view : views) {
        if (view) {
            view->Notif(info, data);
        }
    }
}

void UIManager::Open(UIName uIName, std::any value) {
    Notif(uIName, UIinfo::OpenView, std::move(value));
}

void UIManager::Close(UIName uIName) {
    Notif(uIName, UIinfo::CloseView);
}

bool UIManager::GetUIActive(UIName uIName) {
    AbstractUI* view = Find(uIName);
    return view && view->GetGameObject().ActiveInHierarchy();
}

int UIManager::UISort(const AbstractUI& x, const AbstractUI& y) {
    int a = static_cast<int>(x.UIName);
    int b = static_cast<int>(y.UIName);
    return a > b ? 1 : a < b ? -1 : 0;
}

AbstractUI* UIManager::Find(UIName uIName) {
    if (!_allUI) {
        return nullptr;
    }
    for (const engine::Handle<AbstractUI>& view : *_allUI) {
        if (view && view->UIName == uIName) {
            return view.Get();
        }
    }
    return nullptr;
}

AbstractUI* UIManager::Load(UIName uIName) {
    std::string path = "UI/" + std::string(UINameText(uIName));
    auto viewTemplate = engine::Resources::Load<engine::ObjectTemplate>(path);
    if (!viewTemplate) {
        engine::Log::Error("UIManager: no view template at " + path);
        return nullptr;
    }
    engine::GameObject* go = viewTemplate->Instantiate(nullptr);
    // Hidden until the registry has set it up and the view has handled its first notification.
    go->SetActive(false);
    engine::RectTransform* node = go->GetRectTransform();
    AbstractUI* view = go->GetComponent<AbstractUI>();
    if (!node || !view) {
        engine::Log::Error("UIManager: " + path + " has no UI node with a view on its root");
        engine::GameObject::Destroy(go);
        return nullptr;
    }
    node->SetParent(Transform.Get(), false);
    node->SetLocalScale(engine::Vec3::One());
    node->SetOffsetMin({0, 0});
    node->SetOffsetMax({0, 0});
    view->UIName = uIName;
    view->GetBindComponents(*go);
    WireButtons(*view);
    _allUI->emplace_back(view);
    Restack();
    return view;
}

void UIManager::WireButtons(AbstractUI& view) {
    auto* bindings = view.GetComponent<ComponentAutoBindTool>();
    if (!bindings) {
        return;
    }
    for (const engine::Handle<engine::Component>& entry : bindings->m_BindComs) {
        auto* button = dynamic_cast<engine::Button*>(entry.Get());
        if (!button) {
            continue;
        }
        if (!button->GetComponent<UIBtnScaleEffect>()) {
            button->GetGameObject().AddComponent<UIBtnScaleEffect>();
        }
        // The one path by which views hear of clicks, so the click sound comes first for every view.
        button->OnClick.AddListener([viewHandle = engine::Handle<AbstractUI>(&view),
                                     buttonHandle = engine::Handle<engine::Button>(button)] {
            AudioManager::I().PlayEffect("UI_Btn");
            if (viewHandle && buttonHandle) {
                viewHandle->OnBtnClick(buttonHandle.Get());
            }
        });
    }
}

void UIManager::Restack() {
    std::erase_if(*_allUI, [](const engine::Handle<AbstractUI>& view) { return !view; });
    std::stable_sort(_allUI->begin(), _allUI->end(),
                     [](const engine::Handle<AbstractUI>& x, const engine::Handle<AbstractUI>& y) {
                         return UISort(*x, *y) < 0;
                     });
    // Last child draws on top; anything else under the root ends up beneath every view.
    for (const engine::Handle<AbstractUI>& view : *_allUI) {
        view->GetTransform().SetAsLastSibling();
    }
}

} // namespace game
