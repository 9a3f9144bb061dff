// The sample sounds: every file the sound table names is described, and each one decodes with
// the measures the sound device needs (mono effects, stereo musics that loop without a seam).
#include "datagen/SampleSounds.h"
#include "platform/sound/SoundDecoder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace
{
// Checks the sound generator from three sides: its description file against the names in the sound
// table, synthesised sounds as OsSoundDecoder reads them, and the folders that WriteSampleSounds
// fills. The first test reads the project's own data through this helper, which turns a path
// relative to the source tree into a full one. The other two bring their own input, so edits to
// that data do not touch them.
std::string SampleSoundsSource(const char* relative)
{
    return (std::filesystem::path(KESTRAVA_SOURCE_DIR) / relative).lexically_normal().string();
}
} // namespace

TEST(SampleSounds, TheDescriptionCoversTheSoundTable)
{
    std::vector<datagen::SampleSound> sounds;
    std::string error;
    ASSERT_TRUE(datagen::ReadSoundDescription(SampleSoundsSource("data/sounds/sounds.txt"), sounds, error)) << error;
    std::set<std::string> described;
    std::set<float> musicPitches;
    for (const datagen::SampleSound& sound : sounds)
    {
        described.insert(sound.file);
        if (sound.music)
        {
            // The second member of insert's result is false when the pitch is already in the set,
            // so the later of two equal musics is the one named.
            EXPECT_TRUE(musicPitches.insert(sound.pitch).second) << sound.file << ": each music has its own pitch";
        }
    }
    std::ifstream table(SampleSoundsSource("data/xmls/SoundInfo.xml"));
    std::stringstream text;
    text << table.rdbuf();
    const std::string xml = text.str();
    // Takes a SoundName or name attribute whose value ends in .wav or .ogg; group 1 is the file
    // name without the quotes.
    const std::regex name("(?:SoundName|name)=\"([^\"]+\\.(?:wav|ogg))\"");
    int named = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), name); it != std::sregex_iterator(); ++it, ++named)
        EXPECT_TRUE(described.count((*it)[1].str())) << (*it)[1].str() << " is not described";
    // Counts matches, repeated names included. It also catches a table that could not be opened:
    // its text would be empty, the loop would never run, and no name would be missed.
    EXPECT_EQ(named, 31);
    EXPECT_EQ(musicPitches.size(), 8u);
}

TEST(SampleSounds, EachSoundDecodesWithItsMeasures)
{
    struct Case
    {
        datagen::SampleSound sound;
        int channels;
        int rate;
    };
    const Case cases[] = {
        {{"click.wav", false, 1000.0f, 40, "click"}, 1, datagen::kSampleEffectRate},
        {{"noise.wav", false, 180.0f, 150, "noise"}, 1, datagen::kSampleEffectRate},
        {{"music.ogg", true, 247.0f, 4000, "tone"}, 2, datagen::kSampleMusicRate},
    };
    for (const Case& c : cases)
    {
        std::string bytes = datagen::SynthesiseSound(c.sound);
        ASSERT_FALSE(bytes.empty()) << c.sound.file;
        auto shared = std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end());
        std::string why;
        auto decoder = OsSoundDecoder::Open(shared, &why);
        ASSERT_TRUE(decoder) << c.sound.file << ": " << why;
        EXPECT_EQ(decoder->Channels(), c.channels) << c.sound.file;
        EXPECT_EQ(decoder->Rate(), c.rate) << c.sound.file;
        std::vector<int16_t> pcm;
        const uint64_t frames = decoder->ReadAll(pcm);
        // Multiplied in 64 bits before the division, so a fraction is dropped once at most. At
        // 44100 frames a second, 40 ms would be 1764 frames.
        EXPECT_EQ(frames, static_cast<uint64_t>(c.sound.lengthMs) * static_cast<uint64_t>(c.rate) / 1000u)
            << c.sound.file;
        if (c.sound.music && frames > 2)
        {
            // Across the loop the wave goes on: the step from the last frame to the first is a
            // step of the wave, not a jump.
            const int16_t last = pcm[(frames - 1) * 2];
            // Stereo samples are interleaved, so frame n starts at n * 2; the first channel stands
            // for both.
            const int16_t first = pcm[0];
            // The steepest step of a sine is its amplitude times 2 pi * pitch / rate, here with
            // 0.3 of full scale as amplitude. At 44100 Hz a pitch of 247 gives about 346, and the
            // check below would then allow about 719.
            const double largestStep = 0.3 * 32767.0 * 2.0 * 3.14159265 * c.sound.pitch / c.rate;
            EXPECT_LT(std::abs(first - last), largestStep * 1.5 + 200) << c.sound.file;
        }
    }
}

TEST(SampleSounds, TheySitLooseAndInTheArchive)
{
    TempDir dir;
    std::string description = dir.Write("sounds.txt", "# two\na.wav effect 440 50 tone\nm.ogg music 220 1000 tone\n");
    // The comment line is not counted, so two sounds give 2. The effect lands in Sound, the music
    // in Bgm.
    ASSERT_EQ(datagen::WriteSampleSounds(description, dir.File("data")), 2);
    EXPECT_TRUE(std::filesystem::exists(dir.File("data/Sound/a.wav")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("data/Bgm/m.ogg")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("data/ref/sound.ref")));
    // A negative pitch spoils the description, and the writer answers -1 instead of a count.
    std::string bad = dir.Write("bad.txt", "a.wav effect -1 50 tone\n");
    EXPECT_EQ(datagen::WriteSampleSounds(bad, dir.File("other")), -1);
}
