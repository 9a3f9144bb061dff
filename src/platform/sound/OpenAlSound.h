#pragma once
// The OpenAL Soft device: whole sounds in OpenAL buffers, streams decoded per channel into
// queued buffers that a feeder thread of this device refills, 2-D sounds relative to the
// listener on direct channels, 3-D sounds with the linear clamped distance model.
#include "platform/sound/SoundDevice.h"

#include <memory>
#include <string>

// The default output; null with `why` set when there is none.
std::unique_ptr<OsSoundDevice> OsOpenOpenAlSoundDevice(std::string* why);

// A loopback device for tests and benchmarks: nothing is sent to an output, the caller renders
// 16-bit stereo frames at `rate` with OsRenderSoundLoopback. HRTF is off.
std::unique_ptr<OsSoundDevice> OsOpenOpenAlLoopbackDevice(int rate, std::string* why);
// A loopback device that captures what it plays: each System::update renders the mix of the
// time since the last one (timeGetTime, steps over half a second counted as half a second) and
// the device writes it to `path` as a 16-bit stereo WAV file when it closes.
std::unique_ptr<OsSoundDevice> OsOpenOpenAlCaptureDevice(const std::string& path, int rate, std::string* why);
// Renders `frames` stereo frames (left, right interleaved) on the current loopback device;
// false when the current device is not one.
bool OsRenderSoundLoopback(int16_t* out, int frames);
