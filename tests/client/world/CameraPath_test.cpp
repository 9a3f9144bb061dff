// Camera paths: recording and resampling, the binary and text files and their readers' bounds,
// the camera's states around recording and playback, and the playback itself.
#include "client/scene/SceneTestSupport.h"

#include "client/tables/TableUtil.h"
#include "client/ui/core/UIManager.h"
#include "client/util/DataPath.h"
#include "client/world/CameraPath.h"
#include "client/world/CollisionManager.h"
#include "client/world/GameCamera.h"
#include "platform/os/ByteOrder.h"
#include "support/TempDir.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

namespace
{
// Drives a camera through recording, saving, loading and playback, and checks the files and the
// motion that come out. The fixture points the global camera folder at a temporary one, and Record
// feeds the camera timed updates; StopRecordingAndSave then writes a binary file and a text twin
// for the tests to read back. Other helpers build a known path in memory and turn it into bytes or
// text, which the reader tests damage in one place per row. The ray tester here reports no hit, so
// nothing stands in the camera's way.
class CameraPathNoRays : public CCollisionRayTester
{
public:
    bool RayTest(const NiPoint3&, const NiPoint3&, float&, bool) override { return false; }
    bool RayTestTerrain(const NiPoint3&, const NiPoint3&, float&) override { return false; }
};

class CameraPathTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The folder is a global setting. It is read before it is changed so that TearDown can put
        // it back for the tests that follow.
        CDataPath::GetCameraPath("", m_savedFolder);
        std::filesystem::create_directories(m_dir.Path() / "camera");
        CDataPath::SetCameraPath((m_dir.Path() / "camera").string().append("/").c_str());
        m_camera = std::make_unique<CGameCamera>();
        m_camera->Init();
        m_camera->SetTarget(NiPoint3(0, 0, 10));
        // The current and the desired distance start equal, which leaves the camera no gap to
        // close while it is updated. The last playback check relies on this distance of 10.
        m_camera->SetDistance(10.0f);
        m_camera->SetDesiredDistance(10.0f);
    }
    void TearDown() override
    {
        m_camera.reset();
        CDataPath::SetCameraPath(m_savedFolder.c_str());
        SceneTest::TearDown();
    }
    std::string ReadCamera(const std::string& name) const { return ReadWholeFile(m_dir.File("camera/" + name)); }
    // The last console line.
    static std::string LastConsoleLine()
    {
        const std::deque<std::string>& history = GetConsoleHistory();
        // Guards back(), which is undefined on an empty deque.
        return history.empty() ? std::string() : history.back();
    }
    // Records for the time at 64 updates a second (steps that add up exactly), the target
    // moving along x.
    void Record(const char* name, uint32_t rate, float seconds)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(m_camera->StartRecording(name, rate));
        // 2.5 seconds give 160 updates and 0.5 seconds give 32. Rounding keeps a product just
        // under a whole number from losing a step.
        const int steps = static_cast<int>(std::lround(seconds * 64.0f));
        for (int i = 0; i < steps; ++i)
        {
            // The target moves one unit with each update, so at 16 frames a second four updates,
            // and four units, lie between neighbouring keyframes.
            m_camera->SetTarget(NiPoint3(static_cast<float>(i + 1), 0, 10));
            m_camera->Update(1.0f / 64.0f, &m_rays, false);
        }
    }

    TempDir m_dir;
    std::string m_savedFolder;
    std::unique_ptr<CGameCamera> m_camera;
    CameraPathNoRays m_rays;
};

// Builds a path whose duration matches its frame count: 4 frames at 16 a second last 0.25 seconds.
// With 0 frames it has no keyframes, which is the case the binary reader must refuse.
SCameraPath CameraPathSample(uint32_t frames)
{
    SCameraPath path;
    path.frameRate = 16;
    path.duration = static_cast<float>(frames) / 16.0f;
    path.root.m_Translate = NiPoint3(1, 2, 3);
    path.camera.m_fScale = 2.0f;
    // The columns are the axes shifted round by one, so entries (1,0), (2,1) and (0,2) are 1 and
    // the rest 0. The matrix differs from its transpose, so a reader that swapped rows and columns
    // would be caught.
    path.camera.m_Rotate.SetCol(0, NiPoint3(0, 1, 0));
    path.camera.m_Rotate.SetCol(1, NiPoint3(0, 0, 1));
    path.camera.m_Rotate.SetCol(2, NiPoint3(1, 0, 0));
    for (uint32_t i = 0; i < frames; ++i)
    {
        SCameraKeyframe k;
        // The x of each keyframe equals its index, so a position seen during playback reads
        // directly as a frame number, with fractions between frames.
        k.translate = NiPoint3(static_cast<float>(i), 0.5f, -1.0f);
        // A turn about z whose four parts all differ in order.
        const float a = 0.1f * static_cast<float>(i) + 0.2f;
        // The arguments are w, x, y, z. The squares of cosine and sine add up to 1 and the other
        // two parts add 0.05, so the length is the root of 1.05 until it is normalised.
        k.rotate = NiQuaternion(std::cos(a), 0.1f, 0.2f, std::sin(a));
        k.rotate.Normalize();
        path.keyframes.push_back(k);
    }
    return path;
}

std::string CameraPathBinary(const SCameraPath& path)
{
    // Opening with an empty string and a write mode gathers the output in memory, with no file on
    // disk. The check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    CameraPathFile file;
    file.OpenBytes("", CameraPathFile::WRITE_BINARY);
    EXPECT_TRUE(file.WriteBinary(path));
    return file.GetBytes();
}

std::string CameraPathText(const SCameraPath& path)
{
    CameraPathFile file;
    file.OpenBytes("", CameraPathFile::WRITE_TEXT);
    EXPECT_TRUE(file.WriteText(path));
    return file.GetBytes();
}

TEST_F(CameraPathTest, ARecordingOf2Point5SecondsAt16FramesASecond)
{
    Record("walk.cam", 16, 2.5f);
    m_camera->StopRecordingAndSave();
    EXPECT_EQ(m_camera->GetAnimationState(), CGameCamera::ANIM_NONE);
    const std::string binary = ReadCamera("walk.cam");
    // 2.5 seconds at 16 frames a second make 40 keyframes of 28 bytes, three floats of position
    // and four of rotation. With the 116 bytes in front, 40 * 28 + 116 = 1236.
    ASSERT_EQ(binary.size(), 1236u);
    // The duration sits at byte 0, the frame rate at 4 and the keyframe count at 112. The two
    // transforms fill the 104 bytes between, 52 each.
    EXPECT_FLOAT_EQ(ReadLEF32(binary.data()), 2.5f);
    EXPECT_EQ(ReadLE32(binary.data() + 4), 16u);
    EXPECT_EQ(ReadLE32(binary.data() + 112), 40u);

    // The text twin holds the same path; its quaternions are written x, y, z, w.
    const std::string text = ReadCamera("walk.cam.txt");
    ASSERT_FALSE(text.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The blank before the line end is part of the format.
    EXPECT_EQ(text.rfind("#BEGINDATA \n", 0), 0u);
    SCameraPath a, b;
    CameraPathFile fa, fb;
    fa.OpenBytes(binary, CameraPathFile::READ_BINARY);
    fb.OpenBytes(text, CameraPathFile::READ_TEXT);
    ASSERT_TRUE(fa.ReadBinary(a));
    ASSERT_TRUE(fb.ReadText(b));
    ASSERT_EQ(a.keyframes.size(), 40u);
    ASSERT_EQ(b.keyframes.size(), 40u);
    EXPECT_EQ(a.frameRate, b.frameRate);
    for (size_t i = 0; i < 40; ++i)
    {
        // The text holds rounded decimals, hence a tolerance. Comparing both w and z would show a
        // reader that mixed up the two files' orders of the parts.
        EXPECT_NEAR(a.keyframes[i].translate.x, b.keyframes[i].translate.x, 1e-5f);
        EXPECT_NEAR(a.keyframes[i].rotate.GetW(), b.keyframes[i].rotate.GetW(), 1e-5f);
        EXPECT_NEAR(a.keyframes[i].rotate.GetZ(), b.keyframes[i].rotate.GetZ(), 1e-5f);
    }
    // The eye moved along x with the target: the keyframes climb.
    EXPECT_LT(a.keyframes[0].translate.x, a.keyframes[39].translate.x);
}

TEST_F(CameraPathTest, ResamplingFillsTheFramesBetweenSamples)
{
    std::vector<CCameraAnimationRecorder::SSample> samples(2);
    samples[0] = {0.0f, NiPoint3(0, 0, 0), NiQuaternion()};
    // A turn of 1 radian about z, since a quaternion holds half the angle. At 16 frames a second,
    // 0.25 seconds is frame 4, so frames 1 to 3 must be filled in.
    samples[1] = {0.25f, NiPoint3(8, 0, 0), NiQuaternion(std::cos(0.5f), 0, 0, std::sin(0.5f))};
    const std::vector<SCameraKeyframe> k = CCameraAnimationRecorder::Resample(samples, 16, 6);
    ASSERT_EQ(k.size(), 6u);
    const float t[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (int f = 0; f <= 4; ++f)
    {
        EXPECT_NEAR(k[f].translate.x, 8.0f * t[f], 1e-4f) << f;
        // The angle has to grow evenly. At frame 1 the exact z is sin(0.125), about 0.1247, while
        // blending the parts in a straight line and normalising gives about 0.1227, which the
        // tolerance rejects.
        EXPECT_NEAR(k[f].rotate.GetZ(), std::sin(0.5f * t[f]), 1e-4f) << f;
    }
    // Frame 5 no sample reached keeps its default.
    EXPECT_EQ(k[5].translate.x, 0.0f);
    EXPECT_EQ(k[5].rotate.GetW(), 1.0f);
    // A sample on the frame of the one before adds nothing; the last frame is the cap.
    samples.push_back({0.26f, NiPoint3(100, 0, 0), NiQuaternion()});
    // 9 seconds would be frame 144, so it is held to frame 5, the last of the 6 asked for. The
    // sample at 0.26 seconds works out at 4.16 and falls on frame 4, already taken by the one at
    // 0.25.
    samples.push_back({9.0f, NiPoint3(16, 0, 0), NiQuaternion()});
    const std::vector<SCameraKeyframe> capped = CCameraAnimationRecorder::Resample(samples, 16, 6);
    // Frame 4 still shows the 8 of the earlier sample and not the 100 of the later one.
    EXPECT_NEAR(capped[4].translate.x, 8.0f, 1e-4f);
    EXPECT_NEAR(capped[5].translate.x, 16.0f, 1e-4f);
}

TEST_F(CameraPathTest, BinaryReaderBounds)
{
    const std::string good = CameraPathBinary(CameraPathSample(3));
    ASSERT_EQ(good.size(), 116u + 3u * 28u);
    // This helper and the two after it change a copy in one field and keep its length, so a
    // refusal can only come from that field.
    auto withCount = [&good](uint32_t n) {
        std::string b = good;
        WriteLE32(&b[112], n);
        return b;
    };
    auto withRate = [&good](uint32_t r) {
        std::string b = good;
        WriteLE32(&b[4], r);
        return b;
    };
    auto withFloat = [&good](size_t at, float f) {
        std::string b = good;
        WriteLEF32(&b[at], f);
        return b;
    };
    struct Row
    {
        const char* what;
        std::string bytes;
        bool ok;
    };
    // The size must be exactly 116 plus 28 for each keyframe, so counts of 2 and 4 both disagree
    // with the 200 bytes given. The largest count times 28 no longer fits in 32 bits. Offset 116 +
    // 28 + 4 is the second keyframe's y, and 8 + 48 is the root's scale, behind its rotation and
    // translation.
    const Row rows[] = {
        {"three keyframes", good, true},
        {"one keyframe", CameraPathBinary(CameraPathSample(1)), true},
        {"no keyframe", CameraPathBinary(CameraPathSample(0)), false},
        {"empty", "", false},
        {"one byte short", good.substr(0, good.size() - 1), false},
        {"one byte over", good + '\0', false},
        {"count above the bytes", withCount(4), false},
        {"count below the bytes", withCount(2), false},
        {"count far above the bound", withCount(0xFFFFFFFFu), false},
        {"frame rate 0", withRate(0), false},
        {"frame rate absurd", withRate(100000), false},
        {"duration not a number", withFloat(0, NAN), false},
        {"negative duration", withFloat(0, -1.0f), false},
        {"keyframe not finite", withFloat(116 + 28 + 4, INFINITY), false},
        {"rig scale not finite", withFloat(8 + 48, NAN), false},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        CameraPathFile file;
        file.OpenBytes(r.bytes, CameraPathFile::READ_BINARY);
        SCameraPath path;
        // None of the rows holds this rate, so a reader that stored anything there before it found
        // the fault would be noticed.
        path.frameRate = 99;
        EXPECT_EQ(file.ReadBinary(path), r.ok);
        if (r.ok)
        {
            ASSERT_FALSE(path.keyframes.empty());
            EXPECT_EQ(path.frameRate, 16u);
            EXPECT_EQ(path.root.m_Translate, NiPoint3(1, 2, 3));
            EXPECT_EQ(path.camera.m_fScale, 2.0f);
            EXPECT_EQ(path.camera.m_Rotate.GetEntry(1, 0), 1.0f);
        }
        else
        {
            EXPECT_EQ(path.frameRate, 99u); // untouched
        }
    }
    // Every mode but its own refuses.
    CameraPathFile text;
    // The bytes are valid, so only the mode the file was opened in can cause the refusal.
    text.OpenBytes(good, CameraPathFile::READ_TEXT);
    SCameraPath path;
    EXPECT_FALSE(text.ReadBinary(path));
    CameraPathFile none;
    EXPECT_FALSE(none.ReadBinary(path));
    EXPECT_FALSE(none.WriteText(path));
}

std::string CameraPathReplace(std::string s, const std::string& from, const std::string& to)
{
    // Only the first match is replaced. A text that is not found fails the test, so a row cannot
    // quietly run on the undamaged path.
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}

TEST_F(CameraPathTest, TextReaderErrors)
{
    const std::string good = CameraPathText(CameraPathSample(2));
    std::string crlf;
    for (char c : good)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The track number counts from 0, so this is the second keyframe's line. With two keyframes,
    // number 2 is already one too many.
    const std::string block = "#DATATRACK 1 ";
    struct Row
    {
        const char* what;
        std::string text;
        bool ok;
    };
    const Row rows[] = {
        {"as written", good, true},
        {"lines ending in CRLF", crlf, true},
        {"without #ENDDATA", CameraPathReplace(good, "#ENDDATA \n", ""), false},
        {"an unknown first word", CameraPathReplace(good, "#FRAMESPEED", "#FRAMERATE"), false},
        {"a block token at the top", CameraPathReplace(good, "#BEGINDATA \n", "#BEGINDATA \n#SCALE 1 \n"), false},
        {"an unknown line in a transform", CameraPathReplace(good, "#SCALE", "#DATATRACK"), false},
        {"a track index past the count", CameraPathReplace(good, block, "#DATATRACK 2 "), false},
        {"a negative track index", CameraPathReplace(good, block, "#DATATRACK -1 "), false},
        {"a track line cut short", CameraPathReplace(good, block, "#DATATRACK 1 \n#X "), false},
        {"a frame count of 0", CameraPathReplace(good, "#NUMOFFRAME 2", "#NUMOFFRAME 0"), false},
        {"a frame count above the bound", CameraPathReplace(good, "#NUMOFFRAME 2", "#NUMOFFRAME 2000000000"), false},
        {"a frame rate of 0", CameraPathReplace(good, "#FRAMESPEED 16", "#FRAMESPEED 0"), false},
        {"a line too long", CameraPathReplace(good, "#BEGINDATA ", "#BEGINDATA " + std::string(300, ' ')), false},
        {"empty", "", false},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        CameraPathFile file;
        file.OpenBytes(r.text, CameraPathFile::READ_TEXT);
        SCameraPath path;
        EXPECT_EQ(file.ReadText(path), r.ok);
        if (r.ok)
        {
            ASSERT_EQ(path.keyframes.size(), 2u);
            EXPECT_NEAR(path.keyframes[1].translate.x, 1.0f, 1e-6f);
            // x, y, z, w in the file; w first in memory.
            EXPECT_NEAR(path.keyframes[1].rotate.GetX(), CameraPathSample(2).keyframes[1].rotate.GetX(), 1e-6f);
            // Building the sample again gives the reference value. A reader that took the file's
            // first part as w would compare x with w here and fail.
            EXPECT_NEAR(path.keyframes[1].rotate.GetW(), CameraPathSample(2).keyframes[1].rotate.GetW(), 1e-6f);
            // Entries (2,2) and (0,2) hold 0 and 1 in the sample, so an identity matrix left in
            // place fails both checks.
            EXPECT_EQ(path.camera.m_Rotate.GetEntry(2, 2), 0.0f);
            EXPECT_EQ(path.camera.m_Rotate.GetEntry(0, 2), 1.0f);
        }
    }
    struct TokenRow
    {
        const char* line;
        CameraPathToken::Id id;
    };
    // Only the first word decides, after any leading blanks. An unknown word and an empty line
    // both give TOKEN_END, which is the answer for no token.
    const TokenRow tokens[] = {{"{", CameraPathToken::OPEN},
                               {"  #DATATRACK 0 1 2", CameraPathToken::DATATRACK},
                               {"#ROT2 1 0 0", CameraPathToken::ROT2},
                               {"#ROT3", CameraPathToken::TOKEN_END},
                               {"", CameraPathToken::TOKEN_END}};
    for (const TokenRow& t : tokens)
        EXPECT_EQ(CameraPathToken::FromLine(t.line), t.id) << t.line;
    EXPECT_STREQ(CameraPathToken::GetText(CameraPathToken::NUMOFFRAME), "#NUMOFFRAME");
}

TEST_F(CameraPathTest, TheCameraStatesAroundRecordingAndPlayback)
{
    // A refused StartRecording prints the save text as well, so the first line stands for more
    // than saving.
    const std::string busySave = KTEXT("[아직 save중이거나 load 중임] Save Failed");
    const std::string busyLoad = KTEXT("[아직 save중이거나 load 중임] Load Failed");
    // An empty recording is not saved and ends the recording.
    ASSERT_TRUE(m_camera->StartRecording("empty.cam", 16));
    EXPECT_EQ(m_camera->GetAnimationState(), CGameCamera::ANIM_RECORDING);
    EXPECT_FALSE(m_camera->StartRecording("other.cam", 16));
    EXPECT_EQ(LastConsoleLine(), busySave);
    EXPECT_FALSE(m_camera->LoadAnimationFile("walk.cam"));
    EXPECT_EQ(LastConsoleLine(), busyLoad);
    // The two refused calls must leave the running recording as it was.
    EXPECT_TRUE(m_camera->GetRecorder().IsRecording());
    // The camera was not updated since the start, so there are no samples to save. Even so, the
    // call must end the recording, or the camera would stay busy.
    m_camera->StopRecordingAndSave();
    EXPECT_EQ(LastConsoleLine(), "Save Failed");
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "camera/empty.cam"));
    EXPECT_FALSE(m_camera->GetRecorder().IsRecording());

    // Only plain names inside the camera folder: the table and typed names reach no other folder.
    for (const char* name : {"missing/walk.cam", "..\\walk.cam", "c:walk.cam", "..", "a\\b"})
    {
        // The camera is idle at this point, so it is the name that is refused and not a second
        // job. The state check below shows that nothing was begun.
        EXPECT_FALSE(m_camera->StartRecording(name, 16)) << name;
        EXPECT_FALSE(m_camera->LoadAnimationFile(name)) << name;
        EXPECT_FALSE(m_camera->LoadAnimationTextFile(name)) << name;
        EXPECT_EQ(m_camera->GetAnimationState(), CGameCamera::ANIM_NONE) << name;
    }

    // A save that cannot write (a folder stands where the file goes) drops the recording, so
    // the next one starts.
    std::filesystem::create_directories(m_dir.Path() / "camera/blocked.cam");
    // Half a second of samples is recorded first, so the save fails at writing and not because the
    // recording is empty.
    Record("blocked.cam", 16, 0.5f);
    m_camera->StopRecordingAndSave();
    EXPECT_EQ(LastConsoleLine(), "Save Failed");
    EXPECT_FALSE(m_camera->GetRecorder().IsRecording());
    EXPECT_EQ(m_camera->GetAnimationState(), CGameCamera::ANIM_NONE);
    Record("walk.cam", 16, 0.5f);
    m_camera->StopRecordingAndSave();
    // Half a second at 16 frames a second is 8 keyframes, which makes 340 bytes.
    ASSERT_EQ(ReadCamera("walk.cam").size(), 116u + 8u * 28u);

    // Loading: a missing file, then the saved one; stopping while it plays is refused.
    EXPECT_FALSE(m_camera->LoadAnimationFile("none.cam"));
    EXPECT_EQ(LastConsoleLine(), "Load Failed");
    ASSERT_TRUE(m_camera->LoadAnimationTextFile("walk.cam.txt"));
    EXPECT_EQ(m_camera->GetAnimationState(), CGameCamera::ANIM_PLAYING);
    // During playback the engine camera hangs from no parent, so the root does not move it.
    EXPECT_EQ(m_camera->GetEngineCamera()->GetParent(), nullptr);
    m_camera->StopRecordingAndSave();
    EXPECT_EQ(LastConsoleLine(), busySave);
    EXPECT_EQ(m_camera->GetAnimationState(), CGameCamera::ANIM_PLAYING);
    EXPECT_FALSE(m_camera->StartRecording("again.cam", 16));
    EXPECT_FALSE(m_camera->LoadAnimationFile("walk.cam"));
}

TEST_F(CameraPathTest, PlaybackFollowsTheKeyframesThenRestoresTheRig)
{
    SCameraPath path = CameraPathSample(4); // 0.25 s at 16 frames a second
    path.root.m_fScale = -3.0f;             // made non-negative when applied
    {
        // The block closes the file before the camera loads it, so the whole path is on disk by
        // then.
        CameraPathFile file;
        ASSERT_TRUE(file.Open(m_dir.File("camera/four.cam"), CameraPathFile::WRITE_BINARY));
        ASSERT_TRUE(file.WriteBinary(path));
        ASSERT_TRUE(file.Close());
    }
    // Angles other than 0 make it visible later whether the rig really came back or was merely
    // reset.
    m_camera->SetPitch(0.3f);
    m_camera->SetYaw(0.7f);
    // An update of no time puts the new angles into the camera before its local transform is noted
    // for the comparison.
    m_camera->Update(0.0f, &m_rays, false);
    const NiTransform cameraLocal = m_camera->GetEngineCamera()->GetLocalTransform();
    ASSERT_TRUE(m_camera->LoadAnimationFile("four.cam"));
    EXPECT_EQ(m_camera->GetRoot()->GetScale(), 3.0f);

    struct Step
    {
        float dt;
        float x; // the eye's x after the update
    };
    // On a keyframe: that keyframe; halfway: between; past the last: the last held.
    const Step steps[] = {{1.0f / 16.0f, 1.0f}, {0.5f / 16.0f, 1.5f}, {1.5f / 16.0f, 3.0f}, {2.0f / 16.0f, 3.0f}};
    for (const Step& s : steps)
    {
        m_camera->Update(s.dt, &m_rays, false);
        EXPECT_EQ(m_camera->GetAnimationState(), CGameCamera::ANIM_PLAYING);
        EXPECT_NEAR(m_camera->GetEngineCamera()->GetWorldTranslate().x, s.x, 1e-4f);
        EXPECT_NEAR(m_camera->GetPosition().x, s.x, 1e-4f);
    }
    // The elapsed time now exceeds the duration: the rig comes back and the normal update runs.
    m_camera->Update(0.0f, &m_rays, false);
    // The end is noticed by the update after the one that passed it, so a step of 0 seconds is
    // enough to finish playback.
    EXPECT_EQ(m_camera->GetAnimationState(), CGameCamera::ANIM_NONE);
    EXPECT_EQ(m_camera->GetEngineCamera()->GetParent(), m_camera->GetRoot());
    EXPECT_FLOAT_EQ(m_camera->GetPitch(), 0.3f);
    EXPECT_FLOAT_EQ(m_camera->GetYaw(), 0.7f);
    for (unsigned int r = 0; r < 3; ++r)
        for (unsigned int c = 0; c < 3; ++c)
            EXPECT_NEAR(m_camera->GetEngineCamera()->GetLocalTransform().m_Rotate.GetEntry(r, c),
                        cameraLocal.m_Rotate.GetEntry(r, c), 1e-5f);
    // The unit vector from the target to the eye for the restored pitch and yaw. Ten units along
    // it from (0, 0, 10) put the eye near (6.15, -7.31, 12.96).
    const NiPoint3 v(std::sin(0.7f) * std::cos(0.3f), -std::cos(0.7f) * std::cos(0.3f), std::sin(0.3f));
    const NiPoint3 eye = NiPoint3(0, 0, 10) + v * 10.0f;
    EXPECT_NEAR((m_camera->GetPosition() - eye).Length(), 0.0f, 1e-3f);
}
} // namespace
