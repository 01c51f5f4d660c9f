/*
 * Owns a world's objects and drives them through each frame in a fixed order. RunFrame sets the
 * times, delivers messages, runs due Start calls, catches up on physics steps, then goes through
 * updates, routines, tweens and drawing, and destroys last. Messages, starts and destructions wait
 * in queues that are emptied into a local batch before being worked through, so a callback may add
 * to them meanwhile. Worlds nest: each remembers the one that was current before it.
 */
#include "engine/core/World.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Routines.h"
#include "engine/core/Tween.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {
World* g_current = nullptr;
// A frame that falls far behind (a breakpoint, a stall) runs at most this many physics steps.
constexpr int MaxFixedStepsPerFrame = 8;
} // namespace

// The initialiser list saves the old g_current before the body replaces it. The destructor puts it
// back, so nested worlds must be destroyed in reverse order of construction.
World::World()
    : _routines(std::make_unique<RoutineScheduler>()), _tweens(std::make_unique<TweenManager>()),
      _previous(g_current) {
    g_current = this;
    _root = Adopt(std::unique_ptr<GameObject>(new GameObject(*this, "<root>", false)));
    _root->_activeInHierarchy = true;
    _staging = Adopt(std::unique_ptr<GameObject>(new GameObject(*this, "<staging>", false)));
    _staging->_activeSelf = false;
}

World::~World() {
    // Tear the tree down from the top so every behaviour hears OnDisable/OnDestroy while its parents still
    // exist.
    for (GameObject* go : RootObjects()) {
        DestroyNow(go);
    }
    for (Transform* t : Staging().Children()) {
        DestroyNow(&t->GetGameObject());
    }
    // Cleared only once the tree is down, so components detaching above can still reach their
    // systems.
    _systems.clear();
    _objects.clear();
    g_current = _previous;
}

World& World::Current() {
    if (!g_current) {
        throw std::logic_error("no world: construct an engine::World first");
    }
    return *g_current;
}

bool World::HasCurrent() {
    return g_current != nullptr;
}

void World::SetClock(std::unique_ptr<Clock> clock) {
    _time.clock = std::move(clock);
}

GameObject* World::Adopt(std::unique_ptr<GameObject> object) {
    object->_worldIndex = _objects.size();
    _objects.push_back(std::move(object));
    return _objects.back().get();
}

// Frees the object in constant time by swapping it with the last one. Releasing slot 1 of 5 moves
// the object in slot 4 to slot 1 and updates its index, so _objects does not keep creation order.
void World::Release(GameObject* object) {
    size_t index = object->_worldIndex;
    if (index != _objects.size() - 1) {
        std::swap(_objects[index], _objects.back());
        _objects[index]->_worldIndex = index;
    }
    _objects.pop_back();
}

// Returns a copy because DestroyNow detaches nodes, which would break a walk along the sibling
// links.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (Transform* t = _root->_transform->FirstChild(); t; t = t->NextSibling()) {
        out.push_back(&t->GetGameObject());
    }
    return out;
}

void World::RegisterBehaviour(Behaviour* b) {
    _behaviours.push_back(b);
}

void World::UnregisterBehaviour(Behaviour* b) {
    // Nulled, not erased: the list may be under a walk right now; the gaps are swept at the end of the frame.
    auto it = std::find(_behaviours.begin(), _behaviours.end(), b);
    if (it != _behaviours.end()) {
        *it = nullptr;
    }
}

void World::QueueStart(Behaviour* b) {
    _pendingStart.emplace_back(b);
}

void World::RunStarts() {
    // Loops because Start may queue further behaviours, which are then started in the same call.
    while (!_pendingStart.empty()) {
        std::vector<Handle<Behaviour>> batch;
        batch.swap(_pendingStart);
        for (const Handle<Behaviour>& h : batch) {
            Behaviour* b = h.Get();
            // A behaviour that is gone or not live at its turn leaves the queue without being
            // started. The flag is set before the call, so being queued again from inside Start
            // cannot run it twice.
            if (b && b->_live && !b->_started) {
                b->_started = true;
                b->Start();
            }
        }
    }
}

template <class F>
void World::ForEachLiveBehaviour(F f) {
    // Behaviours added during the walk wait for the next frame.
    size_t count = _behaviours.size();
    // Walks by index because a callback may register a behaviour and make the vector reallocate.
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->_live && b->_started) {
            f(*b);
        }
    }
}

void World::SendMessage(std::string objectName, std::string method, std::string text) {
    std::lock_guard<std::mutex> lock(_messagesMutex);
    _messages.push_back({std::move(objectName), std::move(method), std::move(text)});
}

void World::DeliverMessages() {
    std::vector<Message> batch;
    {
        std::lock_guard<std::mutex> lock(_messagesMutex);
        // Delivery happens outside the lock, so a receiver may call SendMessage without
        // deadlocking; its message waits for the next delivery.
        batch.swap(_messages);
    }
    for (const Message& m : batch) {
        GameObject* target = nullptr;
        for (const auto& o : _objects) {
            if (o->ActiveInHierarchy() && !o->IsDestroying() && o->Name() == m.objectName) {
                target = o.get();
                break;
            }
        }
        if (!target) {
            Log::Warning("SendMessage: no active object named " + m.objectName);
            continue;
        }
        bool received = false;
        for (Behaviour* b : target->GetComponents<Behaviour>()) {
            // The call stands left of the || so that it is made even after an earlier behaviour
            // has accepted the message.
            received = b->ReceiveMessage(m.method, m.text) || received;
        }
        if (!received) {
            Log::Warning("SendMessage: " + m.objectName + " has no method " + m.method);
        }
    }
}

void World::RunFixedSteps() {
    // Adds scaled time and pays it out in whole steps, carrying the rest over: a 0.05 s frame with
    // 0.02 s steps runs two and keeps 0.01. A time scale of 0 adds nothing.
    _fixedAccumulator += _time.deltaTime;
    const double step = _time.fixedDeltaTime;
    // A little slack so that frames of exactly 1/60 s give the steady 5-in-6 pattern of 0.02 s steps.
    const double slack = 1e-7;
    int steps = 0;
    while (_fixedAccumulator + slack >= step && steps < MaxFixedStepsPerFrame) {
        _fixedAccumulator -= step;
        ++steps;
        _time.inFixedStep = true;
        _time.fixedTime += step;
        ForEachLiveBehaviour([](Behaviour& b) { b.FixedUpdate(); });
        ForEachSystem([step](WorldSystem& s) { s.FixedStep(static_cast<float>(step)); });
        _time.inFixedStep = false;
    }
    // Drops the backlog beyond one step, or a long stall would burden the following frames too.
    // With 0.02 s steps, a 0.5 s frame runs 8 steps, and the 0.34 s left is cut to 0.02.
    if (steps == MaxFixedStepsPerFrame) {
        _fixedAccumulator = std::min(_fixedAccumulator, step);
    }
}

void World::RunFrame(double deltaSeconds) {
    _time.unscaledDeltaTime = static_cast<float>(deltaSeconds);
    _time.deltaTime = static_cast<float>(deltaSeconds * _time.timeScale);
    _time.time += _time.deltaTime;
    ++_time.frameCount;

    DeliverMessages();
    ForEachSystem([](WorldSystem& s) { s.EarlyFrame(); });
    RunStarts();
    RunFixedSteps();
    // A second pass, so behaviours that became due during the physics steps get Start before this
    // frame's Update.
    RunStarts();
    ForEachLiveBehaviour([](Behaviour& b) { b.Update(); });
    _routines->Tick(_time.time);
    // Tweens move after Update and before LateUpdate, so LateUpdate sees this frame's values.
    _tweens->Tick(_time.deltaTime);
    ForEachLiveBehaviour([](Behaviour& b) { b.LateUpdate(); });
    ForEachSystem([](WorldSystem& s) { s.LateFrame(); });
    ForEachLiveBehaviour([](Behaviour& b) { b.OnGUI(); });
    ForEachSystem([](WorldSystem& s) { s.Present(); });
    FlushDestroyed();
    // The walks above are over, so the gaps left by UnregisterBehaviour can be closed without
    // shifting entries under a loop.
    std::erase(_behaviours, nullptr);
}

void World::RunHeadlessFrame() {
    constexpr double frame = 1.0 / 60.0;
    if (auto* simulated = dynamic_cast<SimulatedClock*>(_time.clock.get())) {
        simulated->Advance(frame);
    }
    RunFrame(frame);
}

// The flag keeps an object from being queued twice, and hides it from message delivery and
// FindObjectOfType before it is actually destroyed.
void World::QueueDestroy(Object* object) {
    if (object->_destroying) {
        return;
    }
    object->_destroying = true;
    _pendingDestroy.push_back(object);
}

void World::FlushDestroyed() {
    // Destroying may ask for more destruction (OnDestroy); loop until nothing is left.
    while (!_pendingDestroy.empty()) {
        // Handles, because destroying one entry can free a later one, such as a child queued after
        // its parent.
        std::vector<Handle<Object>> batch;
        for (Object* o : _pendingDestroy) {
            batch.emplace_back(o);
        }
        _pendingDestroy.clear();
        for (const Handle<Object>& h : batch) {
            Object* o = h.Get();
            if (!o) {
                continue;
            }
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyNow(c);
            }
        }
    }
}

void World::DestroyNow(Component* component) {
    GameObject& go = component->GetGameObject();
    // The transform cannot be removed on its own; it goes with its object.
    if (component == &go.GetTransform()) {
        return;
    }
    component->_destroying = true;
    if (auto* b = component->AsBehaviour()) {
        b->RefreshLive();
    } else if (go.ActiveInHierarchy()) {
        component->OnHierarchyActiveChanged(false);
    }
    component->OnDetached();
    auto& list = go._components;
    // Searched for only now, since the callbacks above may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
    if (it != list.end()) {
        list.erase(it);
    }
}

void World::DestroyNow(GameObject* object) {
    object->_destroying = true;
    // Deactivates the whole subtree while it is still intact, before anything is detached or
    // freed.
    if (object->_activeInHierarchy) {
        object->_activeSelf = false;
        object->RefreshHierarchyActive();
    }
    // Children first, so a parent's OnDestroy still sees a consistent tree above it.
    for (Transform* child : object->GetTransform().Children()) {
        DestroyNow(&child->GetGameObject());
    }
    auto& list = object->_components;
    // Goes from the back and stops before index 0: with three components it visits 2, then 1.
    for (size_t i = list.size(); i-- > 1;) {
        list[i]->_destroying = true;
        list[i]->OnDetached();
    }
    object->GetTransform().Detach();
    Release(object);
}

void World::DestroySceneObjects() {
    for (GameObject* go : RootObjects()) {
        if (!go->SurvivesSceneLoads()) {
            QueueDestroy(go);
        }
    }
    // Also destroys whatever had been queued earlier.
    FlushDestroyed();
}

void World::SortSystems() {
    _orderedSystems.clear();
    for (auto& [type, system] : _systems) {
        _orderedSystems.push_back(system.get());
    }
    // Systems of equal Order keep the map's order, which goes by type and not by creation.
    std::stable_sort(_orderedSystems.begin(), _orderedSystems.end(),
                     [](WorldSystem* a, WorldSystem* b) { return a->Order() < b->Order(); });
}

} // namespace engine
