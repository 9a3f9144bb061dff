/*
 * Encodes the sample clips as MPEG-4 in AVI with libavcodec and libavformat. WriteSampleVideos
 * walks the table and hands each row to WriteSampleVideo, which sets up the encoder and the muxer,
 * then for each frame has VideoFill paint the picture and VideoSend encode it and write the
 * packets. The libraries fix the order of calls: open the encoder, open the file, header, frames,
 * drain, trailer. A VideoEncoding on the stack owns the FFmpeg objects, so an early return on an
 * error releases whatever has been made up to then.
 */
#include "datagen/SampleVideos.h"

// The FFmpeg headers are plain C; without C linkage the calls would be looked up under C++ mangled
// names and fail to link.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <filesystem>
#include <memory>

namespace datagen
{
namespace
{
// Everything one encoding holds, released in one place.
struct VideoEncoding
{
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // Set once avio_open has succeeded, so that the destructor closes the output just when there
    // is one.
    bool opened = false;

    // The free calls accept pointers that are still null, so a half-built encoding can be released
    // too. The output is closed before the format context is freed because pb is reached through
    // that context.
    ~VideoEncoding()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format)
        {
            if (opened)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

int VideoClamp(int value)
{
    return std::clamp(value, 0, 255);
}

// Fills a 4:2:0 frame from the sample colours (BT.601, limited range).
void VideoFill(AVFrame* frame, const SampleVideo& video, unsigned int index)
{
    for (unsigned int y = 0; y < video.height; y++)
        for (unsigned int x = 0; x < video.width; x++)
        {
            const unsigned int rgb = SampleVideoColour(index, video.frames, x, video.width);
            const int r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 0xFF),
                      b = static_cast<int>(rgb & 0xFF);
            // Rows are stepped by linesize, which alignment can make larger than the width. The
            // weights are scaled by 256 and the added 128 rounds: the bar's 0xF0F0F0 gives 16 +
            // 52928 / 256 = 222, the ground's 0x202060 gives 16 + 8768 / 256 = 50.
            frame->data[0][y * static_cast<unsigned int>(frame->linesize[0]) + x] =
                static_cast<uint8_t>(VideoClamp(16 + (66 * r + 129 * g + 25 * b + 128) / 256));
            // One chroma sample serves a block of 2 x 2 pixels and is taken from its top left
            // pixel, not averaged. The ground gives 156 and 124, the grey bar the neutral 128 in
            // both planes.
            if ((x & 1) == 0 && (y & 1) == 0)
            {
                const unsigned int at = (y / 2) * static_cast<unsigned int>(frame->linesize[1]) + x / 2;
                frame->data[1][at] = static_cast<uint8_t>(VideoClamp(128 + (-38 * r - 74 * g + 112 * b + 128) / 256));
                frame->data[2][at] = static_cast<uint8_t>(VideoClamp(128 + (112 * r - 94 * g - 18 * b + 128) / 256));
            }
        }
}

// Sends a frame (or null to drain) and writes every packet the encoder gives back.
bool VideoSend(VideoEncoding& encoding, AVStream* stream, AVFrame* frame)
{
    // A null frame switches the encoder to draining, after which it takes no more frames.
    if (avcodec_send_frame(encoding.codec, frame) < 0)
        return false;
    for (;;)
    {
        const int result = avcodec_receive_packet(encoding.codec, encoding.packet);
        // EAGAIN means the encoder wants another frame first; that is the normal end of a call
        // with a frame, even when no packet came out. EOF ends the drain.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return false;
        // The encoder stamps packets in ticks of 1 / rate, while writing the header may have given
        // the stream another time base.
        av_packet_rescale_ts(encoding.packet, encoding.codec->time_base, stream->time_base);
        encoding.packet->stream_index = stream->index;
        // The muxer takes over the packet's data and leaves the packet blank, so the same one can
        // be received into again.
        if (av_interleaved_write_frame(encoding.format, encoding.packet) < 0)
            return false;
    }
}
} // namespace

const std::vector<SampleVideo>& SampleVideos()
{
    // Small clips with the aspect of the full-size videos (1240 x 1080); the logo is square.
    // The prologue's two clips last 3 s each: a person (or the play, grabbing the screen on a
    // loaded machine) sees the prologue before it ends.
    static const std::vector<SampleVideo> videos = {
        {"morvath_logo.bik", 64, 64, 15, 10},
        {"opening_1240x1080.bik", 124, 108, 20, 10},
        {"prolog_human_1240x1080.bik", 124, 108, 30, 10},
        {"prolog_turga_1240x1080.bik", 124, 108, 30, 10},
        {"velloky_human_1240x1080.bik", 124, 108, 30, 10},
        {"velloky_turga_1240x1080.bik", 124, 108, 30, 10},
    };
    return videos;
}

unsigned int SampleVideoColour(unsigned int frame, unsigned int frames, unsigned int x, unsigned int width)
{
    // The bar is 8 columns wide and runs from the left edge to the right one, so width must be at
    // least 8. With 124 columns and 30 frames, frame 1 starts at 116 / 29 = 4 and frame 29 at 116,
    // covering columns 116 to 123. A single frame keeps the bar at 0, which avoids a division by
    // zero.
    const unsigned int bar = frames > 1 ? frame * (width - 8) / (frames - 1) : 0;
    return x >= bar && x < bar + 8 ? 0xF0F0F0u : 0x202060u;
}

bool WriteSampleVideo(const SampleVideo& video, const std::string& path, std::string& error)
{
    // This sets the log level of the whole process, not just of this call.
    av_log_set_level(AV_LOG_QUIET);
    VideoEncoding encoding;
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    // The container is named outright because the ".bik" extension of the path would not select
    // AVI.
    if (!encoder || avformat_alloc_output_context2(&encoding.format, nullptr, "avi", path.c_str()) < 0)
    {
        error = "no MPEG-4 encoder or AVI writer";
        return false;
    }
    AVStream* stream = avformat_new_stream(encoding.format, nullptr);
    encoding.codec = avcodec_alloc_context3(encoder);
    encoding.frame = av_frame_alloc();
    encoding.packet = av_packet_alloc();
    if (!stream || !encoding.codec || !encoding.frame || !encoding.packet)
    {
        error = "out of memory";
        return false;
    }
    encoding.codec->width = static_cast<int>(video.width);
    encoding.codec->height = static_cast<int>(video.height);
    encoding.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, so the frame's index serves as its time stamp below.
    encoding.codec->time_base = AVRational{1, static_cast<int>(video.rate)};
    encoding.codec->framerate = AVRational{static_cast<int>(video.rate), 1};
    encoding.codec->gop_size = 5;
    // With the QSCALE flag the encoder keeps a fixed quantiser of 2 instead of aiming at a bit
    // rate; the value is given in lambda units.
    encoding.codec->global_quality = FF_QP2LAMBDA * 2;
    encoding.codec->flags |= AV_CODEC_FLAG_QSCALE;
    // Some containers keep the codec's headers in the file header instead of in the packets; the
    // encoder has to know this before it is opened.
    if (encoding.format->oformat->flags & AVFMT_GLOBALHEADER)
        encoding.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    stream->time_base = encoding.codec->time_base;
    stream->avg_frame_rate = encoding.codec->framerate;
    // The stream's parameters are copied after the open, when the encoder has filled in its extra
    // data.
    if (avcodec_open2(encoding.codec, encoder, nullptr) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, encoding.codec) < 0)
    {
        error = "cannot set up the encoder for " + path;
        return false;
    }
    if (avio_open(&encoding.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
    {
        error = "cannot write " + path;
        return false;
    }
    encoding.opened = true;
    if (avformat_write_header(encoding.format, nullptr) < 0)
    {
        error = "cannot write the header of " + path;
        return false;
    }
    encoding.frame->format = AV_PIX_FMT_YUV420P;
    encoding.frame->width = encoding.codec->width;
    encoding.frame->height = encoding.codec->height;
    if (av_frame_get_buffer(encoding.frame, 0) < 0)
    {
        error = "out of memory";
        return false;
    }
    for (unsigned int i = 0; i < video.frames; i++)
    {
        // The encoder may still hold a reference to the buffer of an earlier frame; this gives the
        // frame a buffer of its own before it is painted again.
        if (av_frame_make_writable(encoding.frame) < 0)
        {
            error = "out of memory";
            return false;
        }
        VideoFill(encoding.frame, video, i);
        encoding.frame->pts = i;
        if (!VideoSend(encoding, stream, encoding.frame))
        {
            error = "cannot encode " + path;
            return false;
        }
    }
    // The drain fetches the packets the encoder still holds; they must be in the file before the
    // trailer completes it.
    if (!VideoSend(encoding, stream, nullptr) || av_write_trailer(encoding.format) < 0)
    {
        error = "cannot finish " + path;
        return false;
    }
    return true;
}

int WriteSampleVideos(const std::string& dataFolder, std::string& error)
{
    const std::filesystem::path folder = std::filesystem::path(dataFolder) / "bink";
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    int written = 0;
    for (const SampleVideo& video : SampleVideos())
    {
        // The first failure ends the run with the message already set; clips written before it
        // stay on disk.
        if (!WriteSampleVideo(video, (folder / video.file).string(), error))
            return -1;
        written++;
    }
    return written;
}
} // namespace datagen
