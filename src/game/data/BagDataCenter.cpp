#include "game/data/BagDataCenter.h"

#include "engine/core/Log.h"
#include "game/core/NumberText.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace game {
namespace {

using Json = nlohmann::json;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

const char* BoolText(bool value) {
    return value ? "true" : "false";
}

std::runtime_error WrongShape(const std::string& key, const char* what) {
    return std::runtime_error("\"" + key + "\" is not " + what);
}

// Whole numbers may be stored with or without a decimal point.
int ToInt(const Json& value, const std::string& key) {
    constexpr double Lowest = std::numeric_limits<int>::min();
    constexpr double Highest = std::numeric_limits<int>::max();
    if (value.is_number()) {
        double number = value.get<double>();
        if (std::trunc(number) == number && number >= Lowest && number <= Highest) {
            return static_cast<int>(number);
        }
    }
    throw WrongShape(key, "a 32-bit integer");
}

void ReadInt(const Json& document, const char* key, int& out) {
    if (auto it = document.find(key); it != document.end()) {
        out = ToInt(*it, key);
    }
}

void ReadBool(const Json& document, const char* key, bool& out) {
    if (auto it = document.find(key); it != document.end()) {
        if (!it->is_boolean()) {
            throw WrongShape(key, "true or false");
        }
        out = it->get<bool>();
    }
}

// A balance outside 0 to MaxGold (a huge, negative or overflowing number) is brought back into it here,
// so the record never holds, nor later writes, a value it could not read again.
void ReadGold(const Json& document, const char* key, float& out) {
    auto it = document.find(key);
    if (it == document.end()) {
        return;
    }
    if (!it->is_number()) {
        throw WrongShape(key, "a number");
    }
    double stored = it->get<double>();
    double kept = std::isnan(stored) ? 0 : std::clamp(stored, 0.0, double{BagDataCenter::MaxGold});
    if (kept != stored) {
        engine::Log::Warning("BagDataCenter: Gold " + it->dump() + " is outside 0 to 9999999, using " +
                             std::to_string(static_cast<long>(kept)));
    }
    out = static_cast<float>(kept);
}

void ReadRunCount(const Json& document, const char* key, int& out) {
    ReadInt(document, key, out);
    if (out < 0) {
        engine::Log::Warning("BagDataCenter: " + std::string(key) + " " + std::to_string(out) +
                             " is below 0, using 0");
        out = 0;
    }
}

// An id owned twice is one skin; only its first place in the list counts.
void DropRepeatedSkins(std::vector<int>& skins) {
    std::set<int> seen;
    size_t before = skins.size();
    std::erase_if(skins, [&seen](int id) { return !seen.insert(id).second; });
    if (skins.size() != before) {
        engine::Log::Warning("BagDataCenter: AllSkin: " + std::to_string(before - skins.size()) +
                             " repeated skin ids dropped");
    }
}

// Stored elements overwrite the list position by position; a shorter stored list keeps the rest.
void ReadIntListOver(const Json& document, const char* key, std::vector<int>& out) {
    auto it = document.find(key);
    if (it == document.end()) {
        return;
    }
    if (!it->is_array()) {
        throw WrongShape(key, "a list");
    }
    for (size_t i = 0; i < it->size(); ++i) {
        int value = ToInt((*it)[i], key);
        if (i < out.size()) {
            out[i] = value;
        } else {
            out.push_back(value);
        }
    }
}

void ReadUpgradeLevels(const Json& document, const char* key, std::map<UpgradeType, int>& out) {
    auto it = document.find(key);
    if (it == document.end()) {
        return;
    }
    if (!it->is_object()) {
        throw WrongShape(key, "an object");
    }
    for (const auto& [name, level] : it->items()) {
        auto type = UpgradeTypeFromName(name);
        if (!type) {
            // A name from some other version of the game costs that one entry, not the whole record.
            engine::Log::Warning("BagDataCenter: unknown upgrade \"" + name + "\" ignored");
            continue;
        }
        out[*type] = ToInt(level, name);
    }
}

} // namespace

bool BagDataCenter::ChangeGold(float num) {
    bool fails = num <= 0 && _gold + num < 0;
    float wanted = fails ? _gold : _gold + num;
    // Written so that a NaN lands on the cap rather than in the balance.
    _gold = wanted < MaxGold ? wanted : MaxGold;
    UIManager::NotifAll(UIinfo::RefreshToken);
    return !fails;
}

std::string BagDataCenter::ToDocument() const {
    std::string out(ByteOrderMark);
    out += "{\"Gold\":";
    // ChangeGold keeps the balance in range; the clamp only makes sure no other path can write -INF or NaN.
    out += SevenDigitFloatText(std::isnan(_gold) ? 0.0f : std::clamp(_gold, 0.0f, MaxGold));
    out += ",\"Mission\":";
    out += std::to_string(Mission);
    out += ",\"AllSkin\":[";
    for (size_t i = 0; i < AllSkin.size(); ++i) {
        out += i ? "," : "";
        out += std::to_string(AllSkin[i]);
    }
    out += "],\"NowSkin\":";
    out += std::to_string(NowSkin);
    out += ",\"FirstTime\":";
    out += BoolText(FirstTime);
    out += ",\"GameTime\":";
    out += std::to_string(GameTime);
    out += ",\"UpgradeLevel\":{";
    const char* separator = "";
    for (const auto& [type, level] : UpgradeLevel) {
        out += separator;
        out += '"';
        out += UpgradeTypeName(type);
        out += "\":";
        out += std::to_string(level);
        separator = ",";
    }
    out += "},\"Sound\":";
    out += BoolText(Sound);
    out += ",\"Music\":";
    out += BoolText(Music);
    out += ",\"Vibrate\":";
    out += BoolText(Vibrate);
    out += ",\"$type\":\"BagDataCenter\"}";
    return out;
}

void BagDataCenter::ReadDocument(std::string_view document) {
    if (document.starts_with(ByteOrderMark)) {
        document.remove_prefix(ByteOrderMark.size());
    }
    Json json;
    try {
        json = Json::parse(document);
    } catch (const Json::exception& e) {
        throw std::runtime_error(e.what());
    }
    if (!json.is_object()) {
        throw std::runtime_error("the document is not a JSON object");
    }
    ReadGold(json, "Gold", _gold);
    ReadInt(json, "Mission", Mission);
    ReadIntListOver(json, "AllSkin", AllSkin);
    DropRepeatedSkins(AllSkin);
    ReadInt(json, "NowSkin", NowSkin);
    ReadBool(json, "FirstTime", FirstTime);
    ReadRunCount(json, "GameTime", GameTime);
    ReadUpgradeLevels(json, "UpgradeLevel", UpgradeLevel);
    ReadBool(json, "Sound", Sound);
    ReadBool(json, "Music", Music);
    ReadBool(json, "Vibrate", Vibrate);
}

} // namespace game
