/*
 * Makes audio usable from loaded content by registering the clip loader and the AudioSource
 * component type.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ObjectTemplate.h"

namespace engine {

void RegisterAudioComponents() {
    RegisterAudioClipLoader();
    ComponentRegistry::Add<AudioSource>("AudioSource");
}

} // namespace engine
