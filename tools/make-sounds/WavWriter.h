#pragma once
// Writes a sound as a 16-bit mono PCM WAV file.

#include "Sound.h"

#include <filesystem>

namespace sounds {

// False when the file cannot be written.
bool WriteWav(const Sound& sound, const std::filesystem::path& file);

} // namespace sounds
