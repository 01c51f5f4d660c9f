#pragma once
// A few worker threads for work that splits into equal parts, such as the physics step's passes over
// thousands of contacts.
//
// A run splits work into parts that the threads, the caller included, take one at a time; it returns when
// every part is done. A thread that the system has put aside (the machine is busy with other programs) is
// never waited for: the others take its parts, the caller last of all. So a part may run on any thread, and
// several parts on one: a part may wait for work that other parts have taken, never for a part to start,
// and must not throw. Between runs the workers spin for a short while (the next pass of a step follows
// within microseconds) and then sleep. The threads start on the first run that has more than one part, so a
// pool that never sees big work costs nothing.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {

class TaskPool {
public:
    // `threads` counts the caller; 1 runs everything on the caller.
    explicit TaskPool(int threads);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    int Threads() const { return _threads; }
    // Between runs only: stops the workers; the new number starts with the next run that needs them.
    void SetThreads(int threads);

    // Calls part(index) once for every index in [0, parts), parts at most Threads(), and waits for all.
    template <class Part>
    void Run(int parts, Part&& part) {
        using Body = std::remove_reference_t<Part>;
        RunErased(parts, &part, [](void* body, int index) { (*static_cast<Body*>(body))(index); });
    }

    // Splits [0, count) into consecutive ranges of at least `minimum` items, one a thread at most, and calls
    // range(begin, end) for each.
    template <class Range>
    void For(size_t count, size_t minimum, Range&& range) {
        const int parts = PartsFor(count, minimum);
        Run(parts, [&](int index) {
            const size_t begin = count * static_cast<size_t>(index) / static_cast<size_t>(parts);
            const size_t end = count * static_cast<size_t>(index + 1) / static_cast<size_t>(parts);
            range(begin, end);
        });
    }

    // How many parts For would use.
    int PartsFor(size_t count, size_t minimum) const;

    // Which thread of its pool the calling thread is: 1 to Threads() - 1 for the workers, 0 for any other
    // thread (the caller of a run among them). Work that keeps data per part can hand the same part to the
    // same thread run after run, where the data is still in its cache.
    static int CurrentThread();

    // The hardware threads, at most `cap`.
    static int HardwareThreads(int cap);

private:
    using Trampoline = void (*)(void*, int);
    void RunErased(int parts, void* body, Trampoline trampoline);
    void TakeParts();
    void Start();
    void Stop();
    void Work(unsigned seen);

    int _threads;
    std::vector<std::thread> _workers;
    // Bumped once a run (and once to stop); the workers watch it.
    std::atomic<unsigned> _generation{0};
    // The current run in one word, so one exchange checks it all: its number (high 32 bits), its count of
    // parts (16 bits) and the next part to take (low 16 bits). A thread late from an earlier run can take
    // a part of the current one, never one of a run already over.
    std::atomic<std::uint64_t> _claim{0};
    std::uint32_t _run = 0;
    std::atomic<int> _completed{0};
    std::atomic<bool> _stopping{false};
    void* _body = nullptr;
    Trampoline _trampoline = nullptr;
};

// Waits until `done` reaches `target`, spinning and now and then offering the core to other threads.
void WaitUntil(const std::atomic<size_t>& done, size_t target);

} // namespace engine
