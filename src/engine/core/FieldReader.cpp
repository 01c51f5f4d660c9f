#include "engine/core/FieldReader.h"

#include "engine/core/Log.h"

namespace engine {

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
    try {
        out = j.get<T>();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}
} // namespace

void FieldReader::Read(const char* key, float& out) const {
    if (Has(key) && !TryGet(_fields[key], out)) {
        Warn(key, "not a number");
    }
}

void FieldReader::Read(const char* key, int& out) const {
    if (!Has(key)) {
        return;
    }
    const Json& v = _fields[key];
    if (v.is_number_integer() || v.is_number_unsigned()) {
        out = v.get<int>();
    } else if (v.is_number_float()) {
        out = static_cast<int>(v.get<double>());
    } else {
        Warn(key, "not an integer");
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
        out = {v[0], v[1], v[2], v.size() >= 4 ? v[3] : 1.0f};
    } else if (Has(key)) {
        Warn(key, "expected [r, g, b, a]");
    }
}

void FieldReader::Read(const char* key, std::vector<int>& out) const {
    if (Has(key) && !TryGet(_fields[key], out)) {
        Warn(key, "not a list of integers");
    }
}

void FieldReader::Read(const char* key, std::vector<float>& out) const {
    if (Has(key) && !TryGet(_fields[key], out)) {
        Warn(key, "not a list of numbers");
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
