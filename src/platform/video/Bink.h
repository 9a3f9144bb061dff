#pragma once
// Bink playback as the engine's video decoder uses it: open a video, wait for the time of
// its next frame, decode it, copy it into a 32-bit surface, step on and close. Any video
// container the system's FFmpeg reads is accepted. Frames are paced by timeGetTime.
// Sound output is chosen but not played.
#include "platform/os/WinTypes.h"

#include <cstdint>

// Open flags.
constexpr uint32_t BINKPRELOADALL = 0x00002000; // read the whole file into memory on opening

// Copy flags: the surface type in the low bits, options above.
constexpr uint32_t BINKSURFACE32 = 3; // 32 bits per pixel: B, G, R, A in memory
constexpr uint32_t BINKSURFACEMASK = 15;
constexpr uint32_t BINKCOPYALL = 0x80000000; // copy the whole frame, not only what changed

struct BinkPlayer;

// What callers read of an open video.
struct BINK
{
    uint32_t Width;
    uint32_t Height;
    uint32_t Frames;    // frames in the video
    uint32_t FrameNum;  // the frame to be shown next, from 1
    uint32_t FrameRate; // frames per FrameRateDiv seconds
    uint32_t FrameRateDiv;
    BinkPlayer* m_pkPlayer;
};
typedef BINK* HBINK;

// The sound output for videos opened afterwards.
typedef void* (*BINKSNDSYSOPEN)(uintptr_t param);
int32_t BinkSetSoundSystem(BINKSNDSYSOPEN open, uintptr_t param);
void* BinkOpenDirectSound(uintptr_t param);

// Opens a video by its game path; null when it cannot be opened or holds no video. The
// reason is kept for BinkGetError.
HBINK BinkOpen(const char* name, uint32_t flags);
// 1 while it is not yet time for the next frame, 0 when it is due.
int32_t BinkWait(HBINK bink);
// Decodes the frame FrameNum; 0 when it was decoded and can be copied.
int32_t BinkDoFrame(HBINK bink);
// Copies the last decoded frame to the surface at (x, y), clipped to the surface's
// height in rows and to the video's size; only BINKSURFACE32 is supported. 0 on success.
int32_t BinkCopyToBuffer(HBINK bink, void* dest, int32_t destPitch, uint32_t destHeight, uint32_t destX, uint32_t destY,
                         uint32_t flags);
// Steps to the next frame; after the last frame the video starts again.
void BinkNextFrame(HBINK bink);
void BinkClose(HBINK bink);
// The text of the last failure on this thread.
const char* BinkGetError();
