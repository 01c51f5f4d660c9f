#pragma once
// A few worker threads for work that splits into equal parts, such as the physics step's passes over
// thousands of contacts.
//
// A run hands one part to every thread, the caller included, and returns when all parts are done. Between
// runs the workers spin for a short while (the next pass of a step follows within microseconds) and then
// sleep. The threads start on the first run that has more than one part, so a pool that never sees big work
// costs nothing. Parts must not throw.

#include <atomic>
#include <cstddef>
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

    // Calls part(index) once for every index in [0, parts) with parts at most Threads(), each on a thread of
    // its own, and waits for all of them. Part 0 runs on the caller.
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

    // The hardware threads, at most `cap`.
    static int HardwareThreads(int cap);

private:
    using Trampoline = void (*)(void*, int);
    void RunErased(int parts, void* body, Trampoline trampoline);
    void Start();
    void Stop();
    void Work(int index, unsigned seen);

    int _threads;
    std::vector<std::thread> _workers;
    // Bumped once a run (and once to stop); the workers watch it.
    std::atomic<unsigned> _generation{0};
    std::atomic<int> _finished{0};
    std::atomic<bool> _stopping{false};
    int _parts = 0;
    void* _body = nullptr;
    Trampoline _trampoline = nullptr;
};

// Lets the parts of one run wait for each other between passes. Spins, then yields, so it suits waits of
// microseconds between parts that all run at once.
class Barrier {
public:
    explicit Barrier(int count) : _count(count) {}
    void Wait();

private:
    const int _count;
    std::atomic<int> _arrived{0};
    std::atomic<unsigned> _generation{0};
};

} // namespace engine
