#pragma once
// The frame both worlds run: the fade, the game objects' update, the camera pass that draws
// them (or device recovery) and the mode-change step, timed from the world's last frame.
#include <cstdint>

class CGameWorld;

// The world's objects are updated and drawn when a world is given; worldTime is the world's
// running time in seconds, advanced by the frame's step (at most 100 ms).
void RunWorldFrame(uint32_t& lastTime, CGameWorld* world = nullptr, float* worldTime = nullptr);
