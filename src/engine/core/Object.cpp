/*
 * Numbers objects from 1 as they are constructed and gives each its own life token.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t NextId() {
    static uint64_t next = 1;
    return next++;
}
} // namespace

Object::Object() : _id(NextId()), _life(std::make_shared<const LifeToken>()) {}
Object::~Object() = default;

} // namespace engine
