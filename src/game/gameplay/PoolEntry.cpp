/*
 * Fills one pool entry from scene data, its template looked up as an asset.
 */
#include "game/gameplay/PoolEntry.h"

namespace game {

void PoolEntry::Read(const engine::FieldReader& reader) {
    reader.Read("Key", Key);
    Template = reader.Asset<engine::ObjectTemplate>("Template");
}

} // namespace game
