#pragma once
// Reads an enumeration that templates write by name ("Sliced", "MiddleCenter").

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"

#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Leaves `out` unchanged when the key is absent; an unknown name is logged and ignored.
template <class E, size_t N>
void ReadChoice(const FieldReader& reader, const char* key, const std::pair<std::string_view, E> (&names)[N],
                E& out) {
    if (!reader.Has(key)) {
        return;
    }
    std::string name;
    reader.Read(key, name);
    for (const auto& [text, value] : names) {
        if (text == name) {
            out = value;
            return;
        }
    }
    Log::Warning(reader.Context().Source() + ": field " + key + ": unknown value \"" + name + "\"");
}

} // namespace engine
