#pragma once
// A diagnostic overlay with the measured frame rate near the top-left corner of the screen. No code makes
// one: it shows only where a scene places it.

#include "engine/core/Behaviour.h"

namespace game {

class ShowFPS : public engine::Behaviour {
public:
    // Seconds between two measurements.
    float f_UpdateInterval = 0.5f;

    // The frame rate last measured; 0 until the first interval has passed.
    float Fps() const { return f_Fps; }

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void Read(engine::FieldReader& reader) override;

private:
    // Real time (unscaled, since start-up) of the last measurement.
    float f_LastInterval = 0;
    int i_Frames = 0;
    float f_Fps = 0;
};

} // namespace game
