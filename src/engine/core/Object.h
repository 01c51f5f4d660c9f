#pragma once
// Base of everything that lives in a world: an id and a life token that weak handles watch.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t Id() const { return _id; }
    // True once Destroy was asked for; the object itself goes at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    struct LifeToken {};
    std::weak_ptr<const LifeToken> Life() const { return _life; }

protected:
    friend class World;
    bool _destroying = false;

private:
    uint64_t _id;
    std::shared_ptr<const LifeToken> _life;
};

// A weak reference: reads as empty once the object it points at has been destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* object) : _ptr(object) {
        if (object) {
            _life = object->Life();
        }
    }
    template <class U>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const { return _ptr && !_life.expired() ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Handle(); }

private:
    T* _ptr = nullptr;
    std::weak_ptr<const Object::LifeToken> _life;
};

} // namespace engine
