/*
 * Fills one skin row from its JSON object; "modle" is the stored spelling.
 */
#include "game/config/Skin.h"

namespace game {

void SkinData::Read(const engine::FieldReader& reader) {
    reader.Read("id", Id);
    reader.Read("icon", Icon);
    reader.Read("modle", Modle);
    reader.Read("gold", Gold);
    reader.Read("level", Level);
}

} // namespace game
