/*
 * Supplies the fixed table of skins and the angle at which each tooth sits. The icon writer goes
 * through the table in order and uses the model name for folder and file names.
 */
#include "SkinStyle.h"

namespace skins {

const std::vector<SkinStyle>& SkinStyles() {
    using S = ToothShape;
    // Built once, on the first call, so the returned reference stays valid between calls. Entries
    // are filled by position and must follow the field order of SkinStyle; the last two numbers
    // are holes and spokes, one of them 0.
    static const std::vector<SkinStyle> styles = {
        {"Steel",
         {0.78f, 0.80f, 0.84f},
         {0.30f, 0.32f, 0.37f},
         false,
         true,
         10,
         S::Block,
         0.30f,
         0.24f,
         5,
         0},
        {"Ruby",
         {0.86f, 0.10f, 0.24f},
         {1.00f, 0.78f, 0.26f},
         false,
         false,
         10,
         S::Spike,
         0.30f,
         0.30f,
         0,
         4},
        {"Jade",
         {0.18f, 0.68f, 0.46f},
         {0.86f, 0.96f, 0.84f},
         false,
         false,
         12,
         S::Round,
         0.24f,
         0.24f,
         6,
         0},
        {"Amber", {1.00f, 0.62f, 0.10f}, {0.42f, 0.22f, 0.08f}, false, true, 9, S::Block, 0.28f, 0.34f, 0, 3},
        {"Ocean", {0.12f, 0.44f, 0.88f}, {0.32f, 0.92f, 0.86f}, false, true, 10, S::Step, 0.29f, 0.26f, 5, 0},
        {"Candy",
         {1.00f, 0.52f, 0.76f},
         {0.62f, 1.00f, 0.86f},
         false,
         false,
         8,
         S::Round,
         0.34f,
         0.34f,
         0,
         6},
        {"Lava", {0.24f, 0.09f, 0.07f}, {1.00f, 0.46f, 0.06f}, true, true, 11, S::Spike, 0.26f, 0.26f, 5, 0},
        {"Neon", {0.46f, 0.26f, 1.00f}, {0.62f, 1.00f, 0.20f}, true, false, 12, S::Block, 0.30f, 0.16f, 0, 4},
    };
    return styles;
}

float ToothAngle(const SkinStyle& style, int index) {
    // With 10 teeth, index 3 gives 108 degrees. Teeth must not be 0.
    return 360.0f * static_cast<float>(index) / static_cast<float>(style.Teeth);
}

} // namespace skins
