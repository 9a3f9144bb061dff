#pragma once
// Camera paths: the recorded eye of the game camera as keyframes at a fixed frame rate, with the
// local transforms of the camera's rig at the start, stored twice in the camera folder: a binary
// file (little-endian, no header: duration, frame rate, two rig transforms of 52 bytes, the
// frame count, then 28 bytes a keyframe with its quaternion as w, x, y, z) and a text twin (the
// name with ".txt" appended, its quaternions as x, y, z, w). Both readers check every count and
// value; a bad file is reported once and refused.
#include "engine/main/NiNode.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiQuaternion.h"
#include "engine/main/NiTransform.h"

#include <cstdint>
#include <string>
#include <vector>

class CGameCamera;

struct SCameraKeyframe
{
    NiPoint3 translate{0.0f, 0.0f, 0.0f};
    NiQuaternion rotate;
};

struct SCameraPath
{
    // The most keyframes a path may hold (over an hour at 16 frames per second).
    static constexpr uint32_t MAX_FRAMES = 65536;
    static constexpr uint32_t MAX_FRAME_RATE = 1000;
    static constexpr size_t BINARY_HEADER = 116;
    static constexpr size_t BINARY_KEYFRAME = 28;

    float duration = 0.0f;
    uint32_t frameRate = 0;
    NiTransform root;   // the camera root's local transform
    NiTransform camera; // the engine camera's local transform
    std::vector<SCameraKeyframe> keyframes;
};

// The words of the text format, in table order; an unknown word is TOKEN_END.
class CameraPathToken
{
public:
    enum Id
    {
        OPEN,
        CLOSE,
        BEGINDATA,
        ENDDATA,
        RANGEOFANIMATION,
        FRAMESPEED,
        LOCALTRANSFORM,
        CAMERALOCALTRANSFORM,
        SCALE,
        ROT0,
        ROT1,
        ROT2,
        TRANSLATE,
        NUMOFFRAME,
        DATATRACK,
        TOKEN_END
    };
    static const char* GetText(int index);
    static Id FromLine(const char* line);
};

// A camera path file in one of four modes: 1 read binary, 2 write binary, 3 read text, 4 write
// text. Every read or write refuses in another mode or when nothing is open. Reads work on the
// whole file read at Open; writes are kept and written at Close.
class CameraPathFile
{
public:
    enum Mode
    {
        MODE_NONE = 0,
        READ_BINARY = 1,
        WRITE_BINARY = 2,
        READ_TEXT = 3,
        WRITE_TEXT = 4
    };
    static const char* ModeText(int mode);

    // A game path (the camera folder's); false when it cannot be read (read modes).
    bool Open(const std::string& path, int mode);
    // The bytes of a file as given (read modes) or an empty buffer (write modes).
    void OpenBytes(const std::string& bytes, int mode);
    // Writes the kept bytes for the write modes; false when the file cannot be written.
    bool Close();
    const std::string& GetBytes() const { return m_bytes; }

    bool ReadBinary(SCameraPath& path);
    bool WriteBinary(const SCameraPath& path);
    bool ReadText(SCameraPath& path);
    bool WriteText(const SCameraPath& path);

private:
    bool NextLine(std::string& line);
    bool ReadTransform(NiTransform& transform);
    bool ReadTracks(std::vector<SCameraKeyframe>& keyframes);

    int m_mode = MODE_NONE;
    std::string m_path;
    std::string m_bytes;
    size_t m_position = 0;
};

// The camera's eye recorded frame by frame, saved as keyframes at its frame rate.
class CCameraAnimationRecorder
{
public:
    struct SSample
    {
        float time;
        NiPoint3 translate;
        NiQuaternion rotate;
    };

    bool Start(CGameCamera& camera, uint32_t frameRate, const char* fileName);
    void Update(float dt, CGameCamera& camera);
    // Resamples and writes both files. An empty recording or a failed write is reported and the
    // recording is dropped.
    bool StopAndSave();
    bool IsRecording() const { return m_bRecording; }
    const std::vector<SSample>& GetSamples() const { return m_samples; }
    // The keyframes of the samples at the frame rate (at least one sample).
    static std::vector<SCameraKeyframe> Resample(const std::vector<SSample>& samples, uint32_t frameRate,
                                                 uint32_t frames);

private:
    void Sample(CGameCamera& camera);
    void Drop();

    bool m_bRecording = false;
    float m_fElapsed = 0.0f;
    std::vector<SSample> m_samples;
    NiTransform m_root;
    NiTransform m_camera;
    uint32_t m_frameRate = 0;
    std::string m_fileName;
};

// A loaded path played on the camera: its rig takes the file's transforms, the engine camera
// leaves its root and follows the keyframes until the duration has passed.
class CCameraAnimationPlayer
{
public:
    bool LoadBinary(const char* fileName, CGameCamera& camera);
    bool LoadText(const char* fileName, CGameCamera& camera);
    // Takes a path read elsewhere (the loads end here).
    bool Play(const SCameraPath& path, CGameCamera& camera);
    // True when it placed the camera; at the end it restores the rig and returns false.
    bool Update(float dt, CGameCamera& camera);
    // Interpolated keyframe at the elapsed time.
    SCameraKeyframe Sample(float elapsed) const;
    bool IsFinished() const { return m_fElapsed > m_fDuration; }
    float GetElapsed() const { return m_fElapsed; }
    size_t GetFrameCount() const { return m_keyframes.size(); }

private:
    void Restore(CGameCamera& camera);
    bool LoadAndPlay(const char* fileName, CGameCamera& camera, bool text);

    NiNodePtr m_spRoot;
    float m_fDuration = 0.0f;
    float m_fPitch = 0.0f;
    float m_fYaw = 0.0f;
    uint32_t m_frameRate = 0;
    float m_fInverseRate = 0.0f;
    NiTransform m_savedRoot;
    NiTransform m_savedCamera;
    std::vector<SCameraKeyframe> m_keyframes;
    float m_fElapsed = 0.0f;
};
