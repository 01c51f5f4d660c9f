/*
 * Keeps timed bodies in `_entries` and runs the due ones on each Tick, in the order they were
 * started rather than by due time. Starts made during a tick wait in `_added` and join at its end,
 * and cancelling only sets a flag, so the list being walked neither grows nor shrinks.
 */
#include "engine/core/Routines.h"

#include "engine/core/Behaviour.h"

#include <algorithm>

namespace engine {

uint64_t RoutineScheduler::Start(Behaviour& owner, double dueTime, std::function<void()> body) {
    Entry e{_nextId++, Handle<Behaviour>(&owner), dueTime, std::move(body)};
    (_ticking ? _added : _entries).push_back(std::move(e));
    return _nextId - 1;
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    auto cancel = [&](std::vector<Entry>& list) {
        for (Entry& e : list) {
            if (e.owner.Get() == &owner) {
                e.cancelled = true;
            }
        }
    };
    cancel(_entries);
    cancel(_added);
}

void RoutineScheduler::Finish(Entry& e) {
    e.cancelled = true;
    if (Behaviour* owner = e.owner.Get(); owner && owner->_routineCount > 0) {
        --owner->_routineCount;
    }
}

void RoutineScheduler::Tick(double now) {
    _ticking = true;
    // Index walk: entries are only appended to _added while ticking, never to _entries.
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        // The small tolerance absorbs rounding: due at 1.0, a routine already runs when now is
        // 0.9999999999.
        if (e.cancelled || !e.owner || e.dueTime > now + 1e-9) {
            continue;
        }
        // The body is moved out and its entry finished before the call, so the owner's count no
        // longer includes it while it runs.
        std::function<void()> body = std::move(e.body);
        Finish(e);
        body();
    }
    _ticking = false;
    std::erase_if(_entries, [](const Entry& e) { return e.cancelled || !e.owner; });
    for (Entry& e : _added) {
        if (!e.cancelled) {
            _entries.push_back(std::move(e));
        }
    }
    _added.clear();
}

size_t RoutineScheduler::PendingCount() const {
    auto live = [](const Entry& e) { return !e.cancelled && e.owner; };
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), live) +
                               std::count_if(_added.begin(), _added.end(), live));
}

} // namespace engine
