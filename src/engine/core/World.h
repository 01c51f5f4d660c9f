#pragma once
// The world: every object, the frame loop, deferred destruction, timed routines, tweens and messages.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Behaviour;
class RoutineScheduler;
class TweenManager;

// Per-world state of an engine module (physics, rendering, UI), ticked at fixed points of the frame.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Lower runs first at each hook.
    virtual int Order() const { return 0; }
    // At the start of the frame, after queued messages and before Start and Update: input dispatch.
    virtual void EarlyFrame() {}
    // One physics step of `dt` seconds, after the behaviours' FixedUpdate.
    virtual void FixedStep(float /*dt*/) {}
    // After LateUpdate: layout and drawing.
    virtual void LateFrame() {}
    // After the immediate-mode pass: present what was drawn.
    virtual void Present() {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world objects are made in: the most recently constructed one still alive.
    static World& Current();
    static bool HasCurrent();

    // One whole frame of `deltaSeconds` unscaled seconds; real time comes from the clock.
    void RunFrame(double deltaSeconds);
    // Headless frame: exactly 1/60 s, the simulated clock advanced to match.
    void RunHeadlessFrame();
    void SetClock(std::unique_ptr<Clock> clock);
    TimeState& GetTime() { return _time; }

    // The hidden node above every top-level object.
    Transform& Root() { return *_root->_transform; }
    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : _objects) {
            if (o->ActiveInHierarchy() && !o->IsDestroying()) {
                if (T* t = o->GetComponent<T>()) {
                    return t;
                }
            }
        }
        return nullptr;
    }

    // Queued, delivered at the start of the next frame to every behaviour of the first active object so
    // named. Safe from any thread: a native SDK answers from threads of its own.
    void SendMessage(std::string objectName, std::string method, std::string text);
    void DeliverMessages();

    RoutineScheduler& Routines() { return *_routines; }
    TweenManager& Tweens() { return *_tweens; }

    template <class T>
    T& System() {
        auto it = _systems.find(typeid(T));
        if (it == _systems.end()) {
            auto system = std::make_unique<T>(*this);
            T* raw = system.get();
            _systems.emplace(typeid(T), std::move(system));
            SortSystems();
            return *raw;
        }
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* FindSystem() const {
        auto it = _systems.find(typeid(T));
        return it == _systems.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Destroys at once everything that was asked to be destroyed.
    void FlushDestroyed();
    // Destroys every top-level object not marked to survive scene loads.
    void DestroySceneObjects();
    void QueueDestroy(Object* object);

    // Objects being built from a file sit under this inactive node until they are complete.
    Transform& Staging() { return *_staging->_transform; }

private:
    friend class GameObject;
    friend class Behaviour;
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    void Release(GameObject* object);
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void QueueStart(Behaviour* b);
    void RunStarts();
    void RunFixedSteps();
    template <class F>
    void ForEachLiveBehaviour(F f);
    void SortSystems();
    // Walks a copy of the list: a hook may create a system, which then joins from the next hook on.
    template <class F>
    void ForEachSystem(F f) {
        std::vector<WorldSystem*> systems = _orderedSystems;
        for (WorldSystem* s : systems) {
            f(*s);
        }
    }
    void DestroyNow(GameObject* object);
    void DestroyNow(Component* component);

    TimeState _time;
    double _fixedAccumulator = 0;
    std::vector<std::unique_ptr<GameObject>> _objects;
    GameObject* _root = nullptr;
    GameObject* _staging = nullptr;
    std::vector<Behaviour*> _behaviours;
    std::vector<Handle<Behaviour>> _pendingStart;
    std::vector<Object*> _pendingDestroy;
    struct Message {
        std::string objectName, method, text;
    };
    std::vector<Message> _messages;
    std::mutex _messagesMutex;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<TweenManager> _tweens;
    std::map<std::type_index, std::unique_ptr<WorldSystem>> _systems;
    std::vector<WorldSystem*> _orderedSystems;
    World* _previous = nullptr;
};

} // namespace engine
