#pragma once
// Sits on the main camera and moves it to the live virtual camera: the highest priority among the active
// ones, the most recently activated on a tie. A change of live camera blends over BlendTime seconds.

#include "engine/core/Behaviour.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

class CameraBrain : public Behaviour {
public:
    float BlendTime = 0.6f;

    // The live virtual camera as of the last LateUpdate, or null.
    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    // The highest-priority active virtual camera right now.
    VirtualCamera* PickLive() const;

    void LateUpdate() override;
    // Field "blendTime".
    void Read(FieldReader& reader) override;

private:
    CameraPose CurrentPose() const;
    void Apply(const CameraPose& pose);

    Handle<VirtualCamera> _live;
    // The first virtual camera is cut to; later changes blend from wherever the camera is.
    bool _hadLive = false;
    bool _blending = false;
    float _blendElapsed = 0;
    CameraPose _blendFrom;
};

} // namespace engine
