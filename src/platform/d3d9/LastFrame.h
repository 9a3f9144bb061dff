#pragma once
// A small copy of the last picture a device window showed, kept for the crash reporter. Every
// few seconds the presenting device scales its back buffer down on the GPU and reads it back
// into one of two fixed buffers; a report writes the newest one as a BMP file with nothing but
// open and write, which is safe inside a fatal signal.
#include <cstdint>

// At most this size (the aspect kept).
constexpr int LAST_FRAME_MAX_WIDTH = 320;
constexpr int LAST_FRAME_MAX_HEIGHT = 240;

// The picture is due again (called at every present of a window's device; true about every
// two seconds).
bool LastFrameDue(uint32_t now);
// The buffer to read the next picture into (BGRA rows, bottom row first) and its publication
// once it is read.
uint8_t* LastFrameBuffer();
void LastFramePublish(int width, int height);
// Writes the newest picture as a 32-bit BMP; false when there is none or the file fails.
// Async-signal-safe. The crash reporter's screen capture has this form.
bool LastFrameWrite(const char* path, bool inSignal);
