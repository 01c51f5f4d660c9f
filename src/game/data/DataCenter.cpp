/*
 * Writes a record's whole document to the save store under its type name.
 */
#include "game/data/DataCenter.h"

#include "engine/core/Application.h"
#include "engine/core/SaveStore.h"
#include "game/core/TypeName.h"

#include <typeinfo>

namespace game {

void DataCenter::SaveData() {
    if (_typeName.empty()) {
        // The object is polymorphic, so typeid yields the derived class.
        _typeName = ShortTypeName(typeid(*this));
    }
    engine::SaveStore(engine::Application::PersistentDataPath()).Write(_typeName, ToDocument());
}

} // namespace game
