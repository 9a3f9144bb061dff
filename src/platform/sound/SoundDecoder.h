#pragma once
// Reads WAV and Ogg Vorbis sound files (libsndfile) from bytes in memory into 16-bit samples.
// Files are untrusted: only 1 or 2 channels and rates from 8000 to 192000 Hz are taken, the
// encoded size and the decoded length are capped, and a refusal names its reason.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

constexpr size_t OS_SOUND_MAX_FILE_BYTES = 64u * 1024u * 1024u;
constexpr uint64_t OS_SOUND_MAX_FRAMES = 48000ull * 60ull * 20ull; // 20 minutes at 48 kHz
constexpr int OS_SOUND_MIN_RATE = 8000;
constexpr int OS_SOUND_MAX_RATE = 192000;

class OsSoundDecoder
{
public:
    // Opens the bytes (kept alive by the decoder); null with `error` set when they are refused.
    static std::unique_ptr<OsSoundDecoder> Open(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string* error);
    ~OsSoundDecoder();
    OsSoundDecoder(const OsSoundDecoder&) = delete;
    OsSoundDecoder& operator=(const OsSoundDecoder&) = delete;

    int Channels() const { return m_channels; }
    int Rate() const { return m_rate; }
    // The length the file declares (capped); `CountFrames` reads to the end to learn the real one.
    uint64_t DeclaredFrames() const { return m_declaredFrames; }

    // Up to `frames` interleaved frames into `out`; returns how many were read (0 at the end).
    size_t Read(int16_t* out, size_t frames);
    bool Rewind();
    // Moves to a frame; false when the file cannot seek there.
    bool Seek(uint64_t frame);
    // Decodes everything (at most OS_SOUND_MAX_FRAMES) into `pcm`; returns the frame count.
    uint64_t ReadAll(std::vector<int16_t>& pcm);
    // Reads to the end without keeping the samples; returns the frame count.
    uint64_t CountFrames();

private:
    OsSoundDecoder() = default;

    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
    int64_t m_offset = 0;
    SNDFILE* m_file = nullptr;
    int m_channels = 0;
    int m_rate = 0;
    uint64_t m_declaredFrames = 0;
    uint64_t m_framesRead = 0;

    friend struct OsSoundDecoderIo;
};
