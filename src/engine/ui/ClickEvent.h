#pragma once
// The listeners of a button's click, called in the order they were added.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class ClickEvent {
public:
    using Listener = std::function<void()>;

    // Returns an id for RemoveListener.
    uint64_t AddListener(Listener listener);
    void RemoveListener(uint64_t id);
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }
    // Calls every listener present when the call began; listeners may add or remove listeners meanwhile.
    void Invoke() const;

private:
    struct Entry {
        uint64_t id;
        Listener listener;
    };
    std::vector<Entry> _listeners;
    uint64_t _nextId = 1;
};

} // namespace engine
