#pragma once
// The background music: an upbeat loop in C major.

#include "Sound.h"

namespace sounds {

// Eight bars at 112 beats a minute (about 17 s); its end runs straight into its start.
Sound MakeMusic();

} // namespace sounds
