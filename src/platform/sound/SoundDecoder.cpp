/*
 * Turns encoded bytes held in memory into 16-bit frames by giving libsndfile a set of callbacks
 * instead of a file. Open checks the input and ties the callbacks to the decoder object; from then
 * on each library read moves m_offset through m_bytes. Samples leave through Read, which ReadAll
 * and CountFrames call in a loop and which enforces the frame cap with m_framesRead. The two
 * counters differ: m_offset is a place in the encoded bytes, m_framesRead a place in the decoded
 * sound.
 */
#include "platform/sound/SoundDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

// The virtual-file callbacks of libsndfile over the decoder's bytes.
struct OsSoundDecoderIo
{
    static sf_count_t Length(void* user)
    {
        return static_cast<sf_count_t>(static_cast<OsSoundDecoder*>(user)->m_bytes->size());
    }
    // Any `whence` other than SEEK_SET and SEEK_CUR counts from the end: with 1000 bytes, offset
    // -10 lands on 990. Standing exactly at the end is allowed; a refused target leaves m_offset
    // as it was.
    static sf_count_t Seek(sf_count_t offset, int whence, void* user)
    {
        OsSoundDecoder* decoder = static_cast<OsSoundDecoder*>(user);
        const int64_t size = static_cast<int64_t>(decoder->m_bytes->size());
        int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? decoder->m_offset : size;
        int64_t target = base + offset;
        if (target < 0 || target > size)
            return -1;
        decoder->m_offset = target;
        return target;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* user)
    {
        OsSoundDecoder* decoder = static_cast<OsSoundDecoder*>(user);
        const int64_t size = static_cast<int64_t>(decoder->m_bytes->size());
        if (count <= 0 || decoder->m_offset >= size)
            return 0;
        int64_t n = std::min<int64_t>(count, size - decoder->m_offset);
        std::memcpy(out, decoder->m_bytes->data() + decoder->m_offset, static_cast<size_t>(n));
        decoder->m_offset += n;
        return n;
    }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* user) { return static_cast<OsSoundDecoder*>(user)->m_offset; }
};

std::unique_ptr<OsSoundDecoder> OsSoundDecoder::Open(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                                     std::string* error)
{
    auto fail = [error](const char* why) {
        if (error)
            *error = why;
        return std::unique_ptr<OsSoundDecoder>();
    };
    if (!bytes || bytes->empty())
        return fail("empty file");
    if (bytes->size() > OS_SOUND_MAX_FILE_BYTES)
        return fail("file larger than 64 MiB");
    std::unique_ptr<OsSoundDecoder> decoder(new OsSoundDecoder());
    decoder->m_bytes = std::move(bytes);
    SF_VIRTUAL_IO io = {&OsSoundDecoderIo::Length, &OsSoundDecoderIo::Seek, &OsSoundDecoderIo::Read,
                        &OsSoundDecoderIo::Write, &OsSoundDecoderIo::Tell};
    SF_INFO info;
    std::memset(&info, 0, sizeof(info));
    // libsndfile keeps this raw pointer and passes it to the callbacks, so the decoder must stay
    // at its address while m_file is open.
    decoder->m_file = sf_open_virtual(&io, SFM_READ, &info, decoder.get());
    if (!decoder->m_file)
        return fail("not a sound file this layer reads");
    if (info.channels < 1 || info.channels > 2)
        return fail("only mono and stereo sounds are played");
    if (info.samplerate < OS_SOUND_MIN_RATE || info.samplerate > OS_SOUND_MAX_RATE)
        return fail("sample rate outside 8000..192000 Hz");
    decoder->m_channels = info.channels;
    decoder->m_rate = info.samplerate;
    // A negative count becomes 0 before the unsigned conversion, which would otherwise turn it
    // into a huge number and then into the cap.
    decoder->m_declaredFrames = info.frames < 0 ? 0 : std::min<uint64_t>(info.frames, OS_SOUND_MAX_FRAMES);
    return decoder;
}

OsSoundDecoder::~OsSoundDecoder()
{
    if (m_file)
        sf_close(m_file);
}

size_t OsSoundDecoder::Read(int16_t* out, size_t frames)
{
    if (m_framesRead >= OS_SOUND_MAX_FRAMES)
        return 0;
    // The request shrinks to what the cap of 57,600,000 frames leaves: after 57,598,000 frames,
    // asking for 4096 reads at most 2000.
    frames = static_cast<size_t>(std::min<uint64_t>(frames, OS_SOUND_MAX_FRAMES - m_framesRead));
    sf_count_t n = sf_readf_short(m_file, out, static_cast<sf_count_t>(frames));
    if (n <= 0)
        return 0;
    m_framesRead += static_cast<uint64_t>(n);
    return static_cast<size_t>(n);
}

bool OsSoundDecoder::Rewind()
{
    // The count restarts with the position, or a second pass would be charged for the first.
    m_framesRead = 0;
    return sf_seek(m_file, 0, SEEK_SET) == 0;
}

bool OsSoundDecoder::Seek(uint64_t frame)
{
    if (sf_seek(m_file, static_cast<sf_count_t>(frame), SEEK_SET) < 0)
        return false;
    m_framesRead = frame;
    return true;
}

// Starts at the current position, not at the beginning. A full chunk of 4096 stereo frames appends
// 8192 samples, but counts as 4096.
uint64_t OsSoundDecoder::ReadAll(std::vector<int16_t>& pcm)
{
    pcm.clear();
    const size_t chunk = 4096;
    std::vector<int16_t> buffer(chunk * static_cast<size_t>(m_channels));
    uint64_t total = 0;
    while (size_t n = Read(buffer.data(), chunk))
    {
        pcm.insert(pcm.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(n * m_channels));
        total += n;
    }
    return total;
}

// Leaves the decoder at the end, so Rewind must come before reading the same sound.
uint64_t OsSoundDecoder::CountFrames()
{
    const size_t chunk = 4096;
    std::vector<int16_t> buffer(chunk * static_cast<size_t>(m_channels));
    uint64_t total = 0;
    while (size_t n = Read(buffer.data(), chunk))
        total += n;
    return total;
}
