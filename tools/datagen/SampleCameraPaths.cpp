/*
 * Turns the CameraInfo rows of a macro-camera table into orbiting camera paths and saves each one
 * in two forms. WriteSampleCameraPaths walks the table and passes a row's position in it to
 * SampleCameraOrbit, which computes the keyframes, then hands the finished path to
 * SampleCameraWrite once per format. The first bad row or failed write ends the run with -1, and
 * files written before it stay on disk.
 */
#include "datagen/SampleCameraPaths.h"

#include "client/world/CameraPath.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <tinyxml.h>
#include <vector>

namespace datagen
{
namespace
{
// A path of seconds at 16 frames a second: the eye circles the point at the radius while rising,
// looking at it (the camera looks along its local x, up along z).
SCameraPath SampleCameraOrbit(float seconds, float radius, float turns, const NiPoint3& centre)
{
    SCameraPath path;
    path.frameRate = 16;
    // The frame count is cut to a whole number and the duration is then derived from it, so the
    // two agree: 4 seconds give 64 frames and a duration of 4.0.
    const uint32_t frames = static_cast<uint32_t>(seconds * static_cast<float>(path.frameRate));
    path.duration = static_cast<float>(frames) / static_cast<float>(path.frameRate);
    // The rig at rest: the root unturned, the camera looking along the root's +Y.
    path.camera.m_Rotate.SetRow(0, NiPoint3(0.0f, 0.0f, 1.0f));
    path.camera.m_Rotate.SetRow(1, NiPoint3(1.0f, 0.0f, 0.0f));
    path.camera.m_Rotate.SetRow(2, NiPoint3(0.0f, 1.0f, 0.0f));
    path.camera.m_Translate = NiPoint3(0.0f, -radius, 0.0f);
    for (uint32_t f = 0; f < frames; ++f)
    {
        // u runs from 0 on the first frame to exactly 1 on the last. A single frame divides by 1
        // instead of 0.
        const float u = static_cast<float>(f) / static_cast<float>(frames > 1 ? frames - 1 : 1);
        const float angle = 6.2831853f * turns * u;
        SCameraKeyframe k;
        k.translate = centre + NiPoint3(std::sin(angle) * radius, -std::cos(angle) * radius, 20.0f + 30.0f * u);
        NiPoint3 view = centre - k.translate;
        // The eye is at least 20 above the centre and stands radius away from it, so with a
        // positive radius the view is never vertical and the cross product with the z axis has a
        // direction.
        view.Unitize();
        NiPoint3 right = view.UnitCross(NiPoint3(0.0f, 0.0f, 1.0f));
        const NiPoint3 up = right.UnitCross(view);
        NiMatrix3 rotation;
        // The columns are the images of the camera's local axes: x looks ahead, y points up, z
        // points right. The rest pose above has the same layout.
        rotation.SetCol(0, view);
        rotation.SetCol(1, up);
        rotation.SetCol(2, right);
        k.rotate.FromRotation(rotation);
        path.keyframes.push_back(k);
    }
    return path;
}

bool SampleCameraWrite(const SCameraPath& path, const std::string& file, int mode)
{
    CameraPathFile out;
    if (!out.Open(file, mode))
        return false;
    const bool written = mode == CameraPathFile::WRITE_BINARY ? out.WriteBinary(path) : out.WriteText(path);
    // Close comes first in the condition so that the file is closed even when writing failed.
    return out.Close() && written;
}
} // namespace

int WriteSampleCameraPaths(const std::string& macroTable, const std::string& dataFolder, std::string& error)
{
    TiXmlDocument document;
    // A document that loads without a root element is refused here, because the loop below
    // dereferences the root.
    if (!document.LoadFile(macroTable.c_str()) || !document.RootElement())
    {
        error = "cannot read " + macroTable;
        return -1;
    }
    const std::filesystem::path folder = std::filesystem::path(dataFolder) / "camera";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int written = 0;
    int index = 0;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("CameraInfo"); e;
         e = e->NextSiblingElement("CameraInfo"), ++index)
    {
        const char* name = e->Attribute("fileName");
        // The name is joined to the camera folder, so separators, a colon or ".." are refused to
        // keep the file directly in that folder.
        if (!name || !name[0] || std::strpbrk(name, "/\\:") || std::string(name).find("..") != std::string::npos)
        {
            error = "a macro camera without a plain file name";
            return -1;
        }
        // Each row gets a longer, wider path than the one before: index 0 takes 4 seconds at
        // radius 60 for half a turn, index 2 takes 8 seconds at radius 100 for a full turn.
        const SCameraPath path = SampleCameraOrbit(4.0f + 2.0f * static_cast<float>(index), 60.0f + 20.0f * index,
                                                   0.5f + 0.25f * static_cast<float>(index), NiPoint3(0, 0, 0));
        const std::string file = (folder / name).string();
        if (!SampleCameraWrite(path, file, CameraPathFile::WRITE_BINARY) ||
            !SampleCameraWrite(path, file + ".txt", CameraPathFile::WRITE_TEXT))
        {
            error = "cannot write " + file;
            return -1;
        }
        written += 2;
    }
    return written;
}
} // namespace datagen
