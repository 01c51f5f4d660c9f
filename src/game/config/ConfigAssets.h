#pragma once
// The tables and the tuning record are JSON assets; this teaches Resources to load them by path.

namespace game {

// Registers the Resources loaders for Mission, Skin, Upgrade and GameTuning ("<path>.json").
void RegisterConfigLoaders();

} // namespace game
