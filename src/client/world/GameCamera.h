#pragma once
// The game camera over the render layer's camera.
#include "client/render/Camera.h"

class CGameCamera : public CCamera
{
public:
    CGameCamera() = default;
    void Init();
};
