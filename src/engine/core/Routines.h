#pragma once
// Timed routines: a body run after a delay of game time, owned by a behaviour and ended with it.

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Behaviour;

class RoutineScheduler {
public:
    uint64_t Start(Behaviour& owner, double dueTime, std::function<void()> body);
    void StopAll(Behaviour& owner);
    // Runs every routine that is due at `now`; routines started meanwhile wait for a later tick.
    void Tick(double now);
    size_t PendingCount() const;

private:
    struct Entry {
        uint64_t id;
        Handle<Behaviour> owner;
        double dueTime;
        std::function<void()> body;
        bool cancelled = false;
    };
    void Finish(Entry& e);
    std::vector<Entry> _entries;
    std::vector<Entry> _added;
    bool _ticking = false;
    uint64_t _nextId = 1;
};

} // namespace engine
