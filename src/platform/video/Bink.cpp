/*
 * Plays a video through FFmpeg behind a small set of handle functions. BinkOpen builds a
 * BinkPlayer that owns the input, the demuxer and the decoder, and hands out a BINK with the size,
 * rate and frame number. A caller then loops: BinkWait compares the clock with the number of
 * frames stepped over, BinkDoFrame decodes until the count of decoded frames reaches FrameNum,
 * BinkCopyToBuffer converts that frame once and copies it, and BinkNextFrame moves FrameNum on.
 * Nothing here takes a lock, so one handle must not be used from two threads at once; only the
 * error text is kept per thread.
 */
#include "platform/video/Bink.h"

#include "platform/os/FileSystem.h"
#include "platform/os/Time.h"

// The FFmpeg headers are plain C and carry no C++ guards, so without this block the linker would
// look for mangled names.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Set on failure and not cleared by a later success, so it means something only right after a call
// has failed.
thread_local std::string t_kLastError;

BINKSNDSYSOPEN g_pfnSoundSystem = nullptr;
uintptr_t g_uiSoundParam = 0;

void SetError(const std::string& kText)
{
    t_kLastError = kText;
}

// Where the container reads from: the whole file in memory, or the open file.
struct Source
{
    // Filled only with BINKPRELOADALL; otherwise m_pkFile is set, and that pointer is what
    // ReadSource and SeekSource use to tell the two cases apart.
    std::vector<uint8_t> m_kBytes;
    FILE* m_pkFile = nullptr;
    // The read position for the in-memory case. With an open file the FILE keeps its own position,
    // and reads do not move this one.
    int64_t m_iPos = 0;
    int64_t m_iSize = 0;
};

// The read callback of the AVIOContext. It may return fewer bytes than asked for, but the end must
// be reported as AVERROR_EOF, since FFmpeg does not take 0 as the end of the data.
int ReadSource(void* pvOpaque, uint8_t* pucBuf, int iSize)
{
    Source* pkSource = static_cast<Source*>(pvOpaque);
    if (iSize <= 0)
        return 0;
    if (pkSource->m_pkFile)
    {
        size_t stRead = fread(pucBuf, 1, static_cast<size_t>(iSize), pkSource->m_pkFile);
        if (stRead == 0)
            return AVERROR_EOF;
        return static_cast<int>(stRead);
    }
    // With 1000 bytes in memory, a position of 900 and a request for 32768, the 100 bytes left are
    // returned; the call after that reports the end.
    int64_t iLeft = pkSource->m_iSize - pkSource->m_iPos;
    if (iLeft <= 0)
        return AVERROR_EOF;
    int iCount = static_cast<int>(std::min<int64_t>(iLeft, iSize));
    memcpy(pucBuf, pkSource->m_kBytes.data() + pkSource->m_iPos, static_cast<size_t>(iCount));
    pkSource->m_iPos += iCount;
    return iCount;
}

int64_t SeekSource(void* pvOpaque, int64_t iOffset, int iWhence)
{
    Source* pkSource = static_cast<Source*>(pvOpaque);
    // AVSEEK_SIZE is a question about the length and not a move, so it is answered before the
    // whence value is read and leaves the position alone.
    if (iWhence & AVSEEK_SIZE)
        return pkSource->m_iSize;
    iWhence &= ~AVSEEK_FORCE;
    int64_t iBase = 0;
    if (iWhence == SEEK_CUR)
        iBase = pkSource->m_pkFile ? ftello(pkSource->m_pkFile) : pkSource->m_iPos;
    else if (iWhence == SEEK_END)
        iBase = pkSource->m_iSize;
    else if (iWhence != SEEK_SET)
        return -1;
    // A target equal to the size is allowed and makes the next read report the end. For a size of
    // 1000, SEEK_END with -100 gives 900, while SEEK_END with 1 is refused.
    int64_t iTarget = iBase + iOffset;
    if (iTarget < 0 || iTarget > pkSource->m_iSize)
        return -1;
    if (pkSource->m_pkFile && fseeko(pkSource->m_pkFile, iTarget, SEEK_SET) != 0)
        return -1;
    pkSource->m_iPos = iTarget;
    return iTarget;
}
} // namespace

// The decoding state behind one BINK handle.
struct BinkPlayer
{
    Source m_kSource;
    AVIOContext* m_pkIO = nullptr;
    AVFormatContext* m_pkFormat = nullptr;
    AVCodecContext* m_pkCodec = nullptr;
    AVPacket* m_pkPacket = nullptr;
    AVFrame* m_pkFrame = nullptr;
    SwsContext* m_pkScale = nullptr;
    int m_iStream = -1;
    // Differs from m_bDecoderEnded because decoders hold frames back for reordering: after the
    // last packet there may still be frames to receive.
    bool m_bInputEnded = false; // the container has no more packets; the decoder is draining
    bool m_bDecoderEnded = false;
    uint32_t m_uiDecoded = 0; // frames received since the start or the last restart
    bool m_bHaveFrame = false;
    // The last decoded frame in BGRA, m_iConvertedPitch bytes a row. The scaler's vector code
    // writes whole blocks of pixels, past the end of a row whose width is no multiple of its
    // block (124 pixels are written as 128): each row is padded to a multiple of
    // CONVERT_ALIGN bytes and the buffer ends with as much again, so nothing lands outside it.
    static constexpr int CONVERT_ALIGN = 64;
    std::vector<uint8_t> m_kBGRA;
    int m_iConvertedPitch = 0;
    // True while m_kBGRA matches m_pkFrame; each newly decoded frame clears it.
    bool m_bConverted = false;

    bool m_bClockStarted = false;
    DWORD m_uiStartTime = 0;
    uint64_t m_ulFramesShown = 0; // frames stepped over since the clock started

    // Also runs on a half-built player, as BinkOpen deletes it at whichever step fails; the FFmpeg
    // free calls used here accept null. The order matters: the format context reads through
    // m_pkIO, and m_pkIO reads from the file, so each is released before what it depends on.
    ~BinkPlayer()
    {
        sws_freeContext(m_pkScale);
        av_frame_free(&m_pkFrame);
        av_packet_free(&m_pkPacket);
        avcodec_free_context(&m_pkCodec);
        avformat_close_input(&m_pkFormat);
        // Closing the input does not free an AVIOContext supplied from outside. The buffer is
        // taken from the context because FFmpeg may have replaced the one allocated in BinkOpen.
        if (m_pkIO)
        {
            av_freep(&m_pkIO->buffer);
            avio_context_free(&m_pkIO);
        }
        if (m_kSource.m_pkFile)
            fclose(m_kSource.m_pkFile);
    }

    // Goes back to the first frame. If both seeks fail it returns false and leaves the decoding
    // state as it was.
    bool Restart()
    {
        if (av_seek_frame(m_pkFormat, m_iStream, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
            avformat_seek_file(m_pkFormat, -1, INT64_MIN, 0, 0, 0) < 0)
            return false;
        // Takes the decoder out of draining and drops its old reference frames; without it a
        // decoder that has reported its end would go on doing so.
        avcodec_flush_buffers(m_pkCodec);
        m_bInputEnded = false;
        m_bDecoderEnded = false;
        m_uiDecoded = 0;
        // Until the next successful BinkDoFrame there is no picture, and BinkCopyToBuffer returns
        // -1.
        m_bHaveFrame = false;
        m_bConverted = false;
        return true;
    }

    // Receives the next frame from the decoder, feeding it packets as it asks.
    bool DecodeNext()
    {
        while (!m_bDecoderEnded)
        {
            // Asks for a frame before feeding a packet, because one packet may yield no frame or
            // several. EAGAIN means that the decoder wants more input.
            int iResult = avcodec_receive_frame(m_pkCodec, m_pkFrame);
            if (iResult == 0)
            {
                m_uiDecoded++;
                m_bHaveFrame = true;
                m_bConverted = false;
                return true;
            }
            if (iResult == AVERROR_EOF)
            {
                m_bDecoderEnded = true;
                break;
            }
            if (iResult != AVERROR(EAGAIN))
                return false;
            // A decoder that still asks for input after the last packet can give nothing more;
            // stopping here keeps the loop from running forever.
            if (m_bInputEnded)
            {
                m_bDecoderEnded = true;
                break;
            }
            iResult = av_read_frame(m_pkFormat, m_pkPacket);
            if (iResult < 0)
            {
                // Any read error counts as the end of the input. The null packet starts draining,
                // and the loop goes on to collect the frames held back.
                m_bInputEnded = true;
                avcodec_send_packet(m_pkCodec, nullptr);
                continue;
            }
            if (m_pkPacket->stream_index == m_iStream)
                avcodec_send_packet(m_pkCodec, m_pkPacket);
            // Each packet read holds a reference to its data and must be released, including those
            // of other streams, such as sound.
            av_packet_unref(m_pkPacket);
        }
        return false;
    }

    // Counts the video packets when the container does not say how many frames it holds.
    uint32_t CountFrames()
    {
        uint32_t uiCount = 0;
        while (av_read_frame(m_pkFormat, m_pkPacket) >= 0)
        {
            if (m_pkPacket->stream_index == m_iStream)
                uiCount++;
            av_packet_unref(m_pkPacket);
        }
        // Counting has used up the container's packets, so it is rewound before decoding starts.
        Restart();
        return uiCount;
    }
};

int32_t BinkSetSoundSystem(BINKSNDSYSOPEN open, uintptr_t param)
{
    g_pfnSoundSystem = open;
    g_uiSoundParam = param;
    return 1;
}

void* BinkOpenDirectSound(uintptr_t)
{
    return nullptr;
}

HBINK BinkOpen(const char* name, uint32_t flags)
{
    if (!name || !name[0])
    {
        SetError("no video name");
        return nullptr;
    }
    // This setting is process-wide: it silences FFmpeg's log for its other users in the program as
    // well.
    av_log_set_level(AV_LOG_QUIET);

    BinkPlayer* pkPlayer = new BinkPlayer;
    // The AVIOContext keeps this address as its opaque pointer, so the Source must stay inside the
    // heap-allocated player and not be moved.
    Source& kSource = pkPlayer->m_kSource;
    if (flags & BINKPRELOADALL)
    {
        std::string kBytes;
        if (!OsReadFile(name, kBytes))
        {
            SetError(std::string("cannot read ") + name);
            delete pkPlayer;
            return nullptr;
        }
        kSource.m_kBytes.assign(kBytes.begin(), kBytes.end());
        kSource.m_iSize = static_cast<int64_t>(kSource.m_kBytes.size());
    }
    else
    {
        kSource.m_pkFile = OsFopen(name, "rb");
        if (!kSource.m_pkFile)
        {
            SetError(std::string("cannot open ") + name);
            delete pkPlayer;
            return nullptr;
        }
        fseeko(kSource.m_pkFile, 0, SEEK_END);
        kSource.m_iSize = ftello(kSource.m_pkFile);
        fseeko(kSource.m_pkFile, 0, SEEK_SET);
    }

    const int iBufferSize = 32768;
    uint8_t* pucBuffer = static_cast<uint8_t*>(av_malloc(iBufferSize));
    pkPlayer->m_pkIO =
        pucBuffer ? avio_alloc_context(pucBuffer, iBufferSize, 0, &kSource, ReadSource, nullptr, SeekSource) : nullptr;
    if (!pkPlayer->m_pkIO)
    {
        // On this path the player does not own the buffer yet, so its destructor would not free
        // it.
        av_free(pucBuffer);
        SetError("out of memory");
        delete pkPlayer;
        return nullptr;
    }
    pkPlayer->m_pkFormat = avformat_alloc_context();
    if (!pkPlayer->m_pkFormat)
    {
        SetError("out of memory");
        delete pkPlayer;
        return nullptr;
    }
    // With pb set beforehand, avformat_open_input needs no file name and recognises the container
    // by its content.
    pkPlayer->m_pkFormat->pb = pkPlayer->m_pkIO;
    if (avformat_open_input(&pkPlayer->m_pkFormat, nullptr, nullptr, nullptr) < 0)
    {
        // avformat_open_input frees the context on failure.
        SetError(std::string("not a readable video: ") + name);
        delete pkPlayer;
        return nullptr;
    }
    if (avformat_find_stream_info(pkPlayer->m_pkFormat, nullptr) < 0)
    {
        SetError(std::string("no stream information: ") + name);
        delete pkPlayer;
        return nullptr;
    }
    const AVCodec* pkDecoder = nullptr;
    pkPlayer->m_iStream = av_find_best_stream(pkPlayer->m_pkFormat, AVMEDIA_TYPE_VIDEO, -1, -1, &pkDecoder, 0);
    if (pkPlayer->m_iStream < 0 || !pkDecoder)
    {
        SetError(std::string("no video stream: ") + name);
        delete pkPlayer;
        return nullptr;
    }
    AVStream* pkStream = pkPlayer->m_pkFormat->streams[pkPlayer->m_iStream];
    pkPlayer->m_pkCodec = avcodec_alloc_context3(pkDecoder);
    if (!pkPlayer->m_pkCodec || avcodec_parameters_to_context(pkPlayer->m_pkCodec, pkStream->codecpar) < 0 ||
        avcodec_open2(pkPlayer->m_pkCodec, pkDecoder, nullptr) < 0)
    {
        SetError(std::string("cannot decode the video: ") + name);
        delete pkPlayer;
        return nullptr;
    }
    pkPlayer->m_pkPacket = av_packet_alloc();
    pkPlayer->m_pkFrame = av_frame_alloc();
    int iWidth = pkPlayer->m_pkCodec->width;
    int iHeight = pkPlayer->m_pkCodec->height;
    // The upper bound keeps the buffer arithmetic in range: at 16384 pixels a row takes 65536
    // bytes and the whole picture 1 GiB.
    if (!pkPlayer->m_pkPacket || !pkPlayer->m_pkFrame || iWidth <= 0 || iHeight <= 0 || iWidth > 16384 ||
        iHeight > 16384)
    {
        SetError(std::string("bad video size: ") + name);
        delete pkPlayer;
        return nullptr;
    }

    // Falls back from the average rate to the stream's base rate and then to 30 frames a second.
    // Both parts end up above zero, which BinkWait needs because it divides by FrameRate.
    AVRational kRate = pkStream->avg_frame_rate;
    if (kRate.num <= 0 || kRate.den <= 0)
        kRate = pkStream->r_frame_rate;
    if (kRate.num <= 0 || kRate.den <= 0)
        kRate = AVRational{30, 1};

    // Containers may leave nb_frames at 0 for unknown; then the packets are counted, which reads
    // the whole file once.
    uint32_t uiFrames = pkStream->nb_frames > 0 && pkStream->nb_frames < UINT32_MAX
                            ? static_cast<uint32_t>(pkStream->nb_frames)
                            : pkPlayer->CountFrames();
    if (uiFrames == 0)
    {
        SetError(std::string("the video has no frames: ") + name);
        delete pkPlayer;
        return nullptr;
    }

    HBINK pkBink = new BINK;
    pkBink->Width = static_cast<uint32_t>(iWidth);
    pkBink->Height = static_cast<uint32_t>(iHeight);
    pkBink->Frames = uiFrames;
    pkBink->FrameNum = 1;
    pkBink->FrameRate = static_cast<uint32_t>(kRate.num);
    pkBink->FrameRateDiv = static_cast<uint32_t>(kRate.den);
    pkBink->m_pkPlayer = pkPlayer;
    // A width of 124 needs 496 bytes a row and is padded to 512; with 10 rows the buffer has 5120
    // + 64 bytes.
    pkPlayer->m_iConvertedPitch = FFALIGN(iWidth * 4, BinkPlayer::CONVERT_ALIGN);
    pkPlayer->m_kBGRA.resize(static_cast<size_t>(pkPlayer->m_iConvertedPitch) * static_cast<size_t>(iHeight) +
                             BinkPlayer::CONVERT_ALIGN);
    return pkBink;
}

// The first call starts the clock and reports the frame as due. At 30000/1001 frames a second, 30
// frames stepped over make the next one due after 30 * 1000 * 1001 / 30000 = 1001 ms. The time is
// worked out from the total each time, so rounding does not add up.
int32_t BinkWait(HBINK bink)
{
    if (!bink)
        return 0;
    BinkPlayer* pkPlayer = bink->m_pkPlayer;
    DWORD uiNow = timeGetTime();
    if (!pkPlayer->m_bClockStarted)
    {
        pkPlayer->m_bClockStarted = true;
        pkPlayer->m_uiStartTime = uiNow;
        return 0;
    }
    // Frame n is due n frame times after the first one was.
    uint64_t ulDue = pkPlayer->m_ulFramesShown * 1000ull * bink->FrameRateDiv / bink->FrameRate;
    // The unsigned 32-bit difference stays right when timeGetTime wraps: from 0xFFFFFFF0 to 0x10
    // is 32 ms.
    uint64_t ulElapsed = static_cast<DWORD>(uiNow - pkPlayer->m_uiStartTime);
    return ulElapsed < ulDue ? 1 : 0;
}

int32_t BinkDoFrame(HBINK bink)
{
    if (!bink)
        return -1;
    BinkPlayer* pkPlayer = bink->m_pkPlayer;
    // Catches up when frames were stepped over without being decoded: with 3 decoded and FrameNum
    // at 6 it decodes three. Calling it again for the same frame decodes nothing and returns 0.
    while (pkPlayer->m_uiDecoded < bink->FrameNum)
    {
        if (!pkPlayer->DecodeNext())
            return -1;
    }
    return pkPlayer->m_bHaveFrame ? 0 : -1;
}

int32_t BinkCopyToBuffer(HBINK bink, void* dest, int32_t destPitch, uint32_t destHeight, uint32_t destX, uint32_t destY,
                         uint32_t flags)
{
    // Only the surface type is looked at; BINKCOPYALL changes nothing, as the whole frame is
    // copied in any case.
    if (!bink || !dest || destPitch <= 0 || (flags & BINKSURFACEMASK) != BINKSURFACE32)
        return -1;
    BinkPlayer* pkPlayer = bink->m_pkPlayer;
    if (!pkPlayer->m_bHaveFrame)
        return -1;
    AVFrame* pkFrame = pkPlayer->m_pkFrame;
    if (!pkPlayer->m_bConverted)
    {
        // m_kBGRA was sized when the video was opened, so a frame of another size must not be
        // converted into it.
        if (pkFrame->width != static_cast<int>(bink->Width) || pkFrame->height != static_cast<int>(bink->Height))
            return -1;
        // Reuses the scaler while size and pixel format stay the same, and replaces it when they
        // change.
        pkPlayer->m_pkScale = sws_getCachedContext(
            pkPlayer->m_pkScale, pkFrame->width, pkFrame->height, static_cast<AVPixelFormat>(pkFrame->format),
            pkFrame->width, pkFrame->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
        if (!pkPlayer->m_pkScale)
            return -1;
        uint8_t* apucDest[4] = {pkPlayer->m_kBGRA.data(), nullptr, nullptr, nullptr};
        int aiPitch[4] = {pkPlayer->m_iConvertedPitch, 0, 0, 0};
        sws_scale(pkPlayer->m_pkScale, pkFrame->data, pkFrame->linesize, 0, pkFrame->height, apucDest, aiPitch);
        pkPlayer->m_bConverted = true;
    }
    uint32_t uiPitchPixels = static_cast<uint32_t>(destPitch) / 4;
    // An origin outside the surface is a success with nothing copied. The test also keeps the two
    // subtractions below from wrapping.
    if (destX >= uiPitchPixels || destY >= destHeight)
        return 0;
    // A pitch of 2560 bytes is 640 pixels; at destX 600 a 124-pixel video is cut to 40 columns.
    uint32_t uiColumns = std::min(bink->Width, uiPitchPixels - destX);
    uint32_t uiRows = std::min(bink->Height, destHeight - destY);
    uint8_t* pucDest = static_cast<uint8_t*>(dest);
    for (uint32_t y = 0; y < uiRows; y++)
    {
        memcpy(pucDest + static_cast<size_t>(destY + y) * static_cast<size_t>(destPitch) + destX * 4u,
               pkPlayer->m_kBGRA.data() + static_cast<size_t>(y) * static_cast<size_t>(pkPlayer->m_iConvertedPitch),
               uiColumns * 4u);
    }
    return 0;
}

void BinkNextFrame(HBINK bink)
{
    if (!bink)
        return;
    BinkPlayer* pkPlayer = bink->m_pkPlayer;
    // Keeps counting when the video starts again, so the pace carries on: in a video of 100 frames
    // the second showing of frame 1 is due after 100 frame times.
    pkPlayer->m_ulFramesShown++;
    if (bink->FrameNum < bink->Frames)
    {
        bink->FrameNum++;
        return;
    }
    bink->FrameNum = 1;
    pkPlayer->Restart();
}

void BinkClose(HBINK bink)
{
    if (!bink)
        return;
    // BINK has no destructor of its own, so the player has to be deleted before the handle that
    // points to it.
    delete bink->m_pkPlayer;
    delete bink;
}

// The pointer refers to this thread's string and may become invalid when a later failure on the
// thread replaces the text.
const char* BinkGetError()
{
    return t_kLastError.c_str();
}
