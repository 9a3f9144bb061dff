#pragma once
// Shared by the camera-path fuzzer and its corpus replay: any bytes through both readers (the
// binary one and the text one). A path that is read has at least one keyframe and at most the
// bound, a frame rate inside its bounds, and writes back into a file of its size that reads again
// to the same count. Returns null, or what went wrong.
#include "client/world/CameraPath.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace camerapathfuzz
{

inline const char* CheckRead(const SCameraPath& path)
{
    if (path.keyframes.empty() || path.keyframes.size() > SCameraPath::MAX_FRAMES)
        return "keyframe count outside its bounds";
    if (path.frameRate == 0 || path.frameRate > SCameraPath::MAX_FRAME_RATE)
        return "frame rate outside its bounds";
    CameraPathFile out;
    out.OpenBytes("", CameraPathFile::WRITE_BINARY);
    if (!out.WriteBinary(path))
        return "written path refused";
    if (out.GetBytes().size() != SCameraPath::BINARY_HEADER + SCameraPath::BINARY_KEYFRAME * path.keyframes.size())
        return "written size does not match the count";
    CameraPathFile again;
    again.OpenBytes(out.GetBytes(), CameraPathFile::READ_BINARY);
    SCameraPath reread;
    if (!again.ReadBinary(reread) || reread.keyframes.size() != path.keyframes.size())
        return "written path does not read back";
    return nullptr;
}

inline const char* Drive(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return nullptr;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const int modes[2] = {CameraPathFile::READ_BINARY, CameraPathFile::READ_TEXT};
    for (int mode : modes)
    {
        CameraPathFile file;
        file.OpenBytes(bytes, mode);
        SCameraPath path;
        const bool read = mode == CameraPathFile::READ_BINARY ? file.ReadBinary(path) : file.ReadText(path);
        if (read)
        {
            if (const char* fault = CheckRead(path))
                return fault;
        }
    }
    return nullptr;
}

} // namespace camerapathfuzz
