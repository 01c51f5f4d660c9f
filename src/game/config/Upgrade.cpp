/*
 * Fills one upgrade row from its JSON object, called by Table for each.
 */
#include "game/config/Upgrade.h"

namespace game {

void UpgradeData::Read(const engine::FieldReader& reader) {
    reader.Read("id", Id);
    reader.Read("type", Type);
    reader.Read("level", Level);
    reader.Read("parm", Parm);
    reader.Read("gold", Gold);
}

} // namespace game
