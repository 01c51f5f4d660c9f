#pragma once
// The short sound effects: cutting, gold, the end-of-run fanfare and the button click.

#include "Sound.h"

namespace sounds {

// A crunchy cut; `variant` 2 to 5 gives four different ones.
Sound MakeCut(int variant);
// A bright coin chime; `variant` 1 to 3.
Sound MakeGold(int variant);
// A short rising fanfare, about 1.5 s.
Sound MakeFinish();
// A soft click for buttons.
Sound MakeClick();

} // namespace sounds
