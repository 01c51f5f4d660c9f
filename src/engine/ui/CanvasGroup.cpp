/*
 * Fills the group's settings from the named fields of a reader.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/FieldReader.h"

namespace engine {

void CanvasGroup::Read(FieldReader& reader) {
    reader.Read("alpha", Alpha);
    reader.Read("interactable", Interactable);
    reader.Read("blocksRaycasts", BlocksRaycasts);
}

} // namespace engine
