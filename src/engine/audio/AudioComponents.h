#pragma once

namespace engine {
// Registers "AudioSource" with the component registry and the WAV loader with Resources.
void RegisterAudioComponents();
} // namespace engine
