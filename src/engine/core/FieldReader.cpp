/*
 * Turns JSON values into typed fields so that a mistyped value costs a warning and not the load.
 * The TryGet helpers answer false for a wrong value and leave the target alone; the Read overloads
 * use them when the key is present and log the source and key on failure. The caller's default
 * therefore stays in place for an absent or bad field. Object references are read as text and
 * resolved through LoadContext, whose top-level objects must have been added by then.
 */
#include "engine/core/FieldReader.h"

#include "engine/core/Log.h"

#include <cmath>
#include <limits>

namespace engine {

// For "UI/Panel/Title", the top-level object UI is searched for Panel/Title. The first top with a
// matching name decides: if the rest is not found below it, a later top of the same name is not
// tried.
GameObject* LoadContext::Resolve(const std::string& path) const {
    size_t slash = path.find('/');
    std::string top = path.substr(0, slash);
    for (GameObject* go : _tops) {
        if (go->Name() == top) {
            if (slash == std::string::npos) {
                return go;
            }
            Transform* t = go->GetTransform().Find(path.substr(slash + 1));
            return t ? &t->GetGameObject() : nullptr;
        }
    }
    return nullptr;
}

void FieldReader::Warn(const char* key, const std::string& what) const {
    Log::Warning(_context.Source() + ": field " + key + ": " + what);
}

namespace {
template <class T>
bool TryGet(const Json& j, T& out) {
    // get throws on a type mismatch; the exception ends here, and out keeps its value because the
    // assignment never ran.
    try {
        out = j.get<T>();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

// A number a float holds: finite and within its range (a bigger double would not convert).
bool TryGetFloat(const Json& j, float& out) {
    if (!j.is_number()) {
        return false;
    }
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool TryGetFloats(const Json& j, std::vector<float>& out) {
    if (!j.is_array()) {
        return false;
    }
    // Filled aside, so a bad element in the middle leaves out untouched.
    std::vector<float> values(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        if (!TryGetFloat(j[i], values[i])) {
            return false;
        }
    }
    out = std::move(values);
    return true;
}

// A whole number within 32 bits; a whole number written with a decimal point counts.
bool TryGetInt(const Json& j, int& out) {
    if (!j.is_number()) {
        return false;
    }
    double v = j.get<double>();
    // 3.0 passes and 3.5 does not. A double holds 32-bit integers exactly, so the limits compare
    // without rounding.
    if (std::trunc(v) != v || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return false;
    }
    out = j.is_number_float() ? static_cast<int>(v) : j.get<int>();
    return true;
}

bool TryGetInts(const Json& j, std::vector<int>& out) {
    if (!j.is_array()) {
        return false;
    }
    std::vector<int> values(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        if (!TryGetInt(j[i], values[i])) {
            return false;
        }
    }
    out = std::move(values);
    return true;
}
} // namespace

void FieldReader::Read(const char* key, float& out) const {
    // Has must come first: operator[] on a const JSON object needs the key to exist.
    if (Has(key) && !TryGetFloat(_fields[key], out)) {
        Warn(key, "not a finite number");
    }
}

void FieldReader::Read(const char* key, int& out) const {
    if (Has(key) && !TryGetInt(_fields[key], out)) {
        Warn(key, "not a 32-bit whole number");
    }
}

void FieldReader::Read(const char* key, bool& out) const {
    if (Has(key) && !TryGet(_fields[key], out)) {
        Warn(key, "not a boolean");
    }
}

void FieldReader::Read(const char* key, std::string& out) const {
    if (Has(key) && !TryGet(_fields[key], out)) {
        Warn(key, "not a text");
    }
}

void FieldReader::Read(const char* key, Vec2& out) const {
    std::vector<float> v;
    Read(key, v);
    // A bad list leaves v empty, so it is warned about twice, by the list Read and again here.
    // Elements past the second are ignored.
    if (v.size() >= 2) {
        out = {v[0], v[1]};
    } else if (Has(key)) {
        Warn(key, "expected [x, y]");
    }
}

void FieldReader::Read(const char* key, Vec3& out) const {
    std::vector<float> v;
    Read(key, v);
    if (v.size() >= 3) {
        out = {v[0], v[1], v[2]};
    } else if (Has(key)) {
        Warn(key, "expected [x, y, z]");
    }
}

void FieldReader::Read(const char* key, Color& out) const {
    std::vector<float> v;
    Read(key, v);
    if (v.size() >= 3) {
        // Three numbers give an opaque colour: [1, 0.5, 0] gets alpha 1.
        out = {v[0], v[1], v[2], v.size() >= 4 ? v[3] : 1.0f};
    } else if (Has(key)) {
        Warn(key, "expected [r, g, b, a]");
    }
}

void FieldReader::Read(const char* key, std::vector<int>& out) const {
    if (Has(key) && !TryGetInts(_fields[key], out)) {
        Warn(key, "not a list of 32-bit whole numbers");
    }
}

void FieldReader::Read(const char* key, std::vector<float>& out) const {
    if (Has(key) && !TryGetFloats(_fields[key], out)) {
        Warn(key, "not a list of finite numbers");
    }
}

void FieldReader::Read(const char* key, std::vector<std::string>& out) const {
    if (Has(key) && !TryGet(_fields[key], out)) {
        Warn(key, "not a list of texts");
    }
}

std::vector<std::string> FieldReader::Strings(const char* key) const {
    std::vector<std::string> out;
    Read(key, out);
    return out;
}

GameObject* FieldReader::ObjectRef(const char* key) const {
    std::string path;
    Read(key, path);
    // An absent key or an empty path means no reference and passes without a warning; a path that
    // resolves to nothing is logged.
    if (path.empty()) {
        return nullptr;
    }
    GameObject* go = _context.Resolve(path);
    if (!go) {
        Warn(key, "no object at " + path);
    }
    return go;
}

} // namespace engine
