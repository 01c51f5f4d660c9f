/*
 * Keeps listeners in the order they were added and calls them in that order; the id from adding
 * one is what removes it.
 */
#include "engine/ui/ClickEvent.h"

#include <algorithm>

namespace engine {

uint64_t ClickEvent::AddListener(Listener listener) {
    uint64_t id = _nextId++;
    _listeners.push_back({id, std::move(listener)});
    return id;
}

void ClickEvent::RemoveListener(uint64_t id) {
    std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
}

void ClickEvent::Invoke() const {
    // Runs over a copy, so listeners may add or remove others meanwhile; one removed during the
    // call still runs this time.
    std::vector<Entry> snapshot = _listeners;
    for (const Entry& e : snapshot) {
        e.listener();
    }
}

} // namespace engine
