#pragma once
// A component with an enabled flag that takes part in the frame: lifecycle callbacks, contacts,
// timed routines and messages by name.

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active with all its parents.
    bool IsActiveAndEnabled() const { return _live; }

    // Runs body after `seconds` of game time, unless this behaviour is disabled or its object deactivated
    // first.
    uint64_t StartRoutine(float seconds, std::function<void()> body);
    void StopAllRoutines();
    bool HasRoutines() const { return _routineCount > 0; }

    // Message delivery by name: true when this behaviour declares the method.
    bool ReceiveMessage(const std::string& method, const std::string& text);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}
    virtual void OnCollisionExit(Collision& /*collision*/) {}

protected:
    // Declares a method that SendMessage can reach by name.
    void DeclareMessage(const std::string& method, std::function<void(const std::string&)> handler);
    Behaviour* AsBehaviour() override { return this; }
    void OnAttached() override;
    void OnHierarchyActiveChanged(bool active) override;
    void OnDetached() override;

private:
    friend class World;
    friend class RoutineScheduler;
    void RefreshLive();

    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;
    int _routineCount = 0;
    std::unordered_map<std::string, std::function<void(const std::string&)>> _messages;
};

} // namespace engine
