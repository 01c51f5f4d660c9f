#pragma once
// The skin table: one row per look of the crusher.

#include "engine/core/FieldReader.h"
#include "game/config/Table.h"

#include <string>

namespace game {

struct SkinData {
    // The first-run player owns and uses skin 1.
    int Id = 0;
    // Not read while playing.
    std::string Icon;
    // The skin's resource folder under "Skin/": icons, saw head and materials are found from it.
    std::string Modle;
    // Price in gold; 0 means the skin is not sold.
    int Gold = 0;
    // Finished runs after which the skin is granted free; 0 or less means never.
    int Level = 0;

    void Read(const engine::FieldReader& reader);
};

struct Skin : Table<SkinData> {};

} // namespace game
