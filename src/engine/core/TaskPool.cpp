#include "engine/core/TaskPool.h"

#include <algorithm>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

// How long an idle worker keeps watching for the next run before it sleeps: longer than the gaps between
// the passes of a physics step, far shorter than a frame.
constexpr auto SpinFor = std::chrono::microseconds(200);
// Spins between offers of the core to another thread (and looks at the clock): a waiting thread must not
// hold a core that the one it waits for, or another program, could use.
constexpr int SpinsBeforeYield = 64;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// One turn of a wait: a pause, and every so many a yield; true when it yielded.
bool Spin(int& spins) {
    Pause();
    if (++spins < SpinsBeforeYield) {
        return false;
    }
    spins = 0;
    std::this_thread::yield();
    return true;
}

// Set once when a worker starts.
thread_local int currentThread = 0;

// The browser build has no threads (they need a cross-origin isolated page and a pool made before start):
// there everything runs on the caller.
int UsableThreads(int threads) {
#ifdef __EMSCRIPTEN__
    static_cast<void>(threads);
    return 1;
#else
    return std::max(1, threads);
#endif
}

} // namespace

int TaskPool::CurrentThread() {
    return currentThread;
}

TaskPool::TaskPool(int threads) : _threads(UsableThreads(threads)) {}

TaskPool::~TaskPool() {
    Stop();
}

void TaskPool::SetThreads(int threads) {
    Stop();
    _threads = UsableThreads(threads);
}

void TaskPool::Stop() {
    if (_workers.empty()) {
        return;
    }
    _stopping.store(true, std::memory_order_relaxed);
    _generation.fetch_add(1, std::memory_order_release);
    _generation.notify_all();
    for (std::thread& worker : _workers) {
        worker.join();
    }
    _workers.clear();
    _stopping.store(false, std::memory_order_relaxed);
}

int TaskPool::HardwareThreads(int cap) {
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(hardware, 1, std::max(1, cap));
}

int TaskPool::PartsFor(size_t count, size_t minimum) const {
    const size_t byWork = count / std::max<size_t>(1, minimum);
    return static_cast<int>(std::clamp<size_t>(byWork, 1, static_cast<size_t>(_threads)));
}

void TaskPool::Start() {
    _workers.reserve(static_cast<size_t>(_threads - 1));
    for (int index = 1; index < _threads; ++index) {
        // A worker started after a stop must not take the last run for a new one.
        const unsigned current = _generation.load(std::memory_order_relaxed);
        _workers.emplace_back([this, current, index] {
            currentThread = index;
            Work(current);
        });
    }
}

void TaskPool::RunErased(int parts, void* body, Trampoline trampoline) {
    parts = std::clamp(parts, 1, std::min(_threads, 0xffff));
    if (parts == 1) {
        trampoline(body, 0);
        return;
    }
    if (_workers.empty()) {
        Start();
    }
    _body = body;
    _trampoline = trampoline;
    _completed.store(0, std::memory_order_relaxed);
    // Whoever takes a part of this run sees it set up above.
    _claim.store(std::uint64_t(++_run) << 32 | std::uint64_t(parts) << 16, std::memory_order_release);
    _generation.fetch_add(1, std::memory_order_release);
    _generation.notify_all();
    TakeParts();
    for (int spins = 0; _completed.load(std::memory_order_acquire) != parts;) {
        Spin(spins);
    }
}

void TaskPool::TakeParts() {
    std::uint64_t claim = _claim.load(std::memory_order_acquire);
    for (;;) {
        const auto part = static_cast<int>(claim & 0xffffu);
        if (part >= static_cast<int>((claim >> 16) & 0xffffu)) {
            return;
        }
        if (_claim.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel,
                                         std::memory_order_acquire)) {
            _trampoline(_body, part);
            _completed.fetch_add(1, std::memory_order_release);
            claim = _claim.load(std::memory_order_acquire);
        }
    }
}

void TaskPool::Work(unsigned seen) {
    for (;;) {
        auto idleSince = std::chrono::steady_clock::now();
        unsigned now = _generation.load(std::memory_order_acquire);
        for (int spins = 0; now == seen; now = _generation.load(std::memory_order_acquire)) {
            if (Spin(spins) && std::chrono::steady_clock::now() - idleSince > SpinFor) {
                _generation.wait(seen, std::memory_order_acquire);
            }
        }
        seen = now;
        if (_stopping.load(std::memory_order_relaxed)) {
            return;
        }
        TakeParts();
    }
}

void WaitUntil(const std::atomic<size_t>& done, size_t target) {
    for (int spins = 0; done.load(std::memory_order_acquire) < target;) {
        Spin(spins);
    }
}

} // namespace engine
