#pragma once
// The frame both worlds run: the fade, an empty camera pass
// (or device recovery) and the mode-change step, timed from the world's last frame.
#include <cstdint>

void RunWorldFrame(uint32_t& lastTime);
