#pragma once
// The sample videos: the six files the screen fade plays from "data\bink\" (the logo, the
// opening, the two prologues and what follows them), written as short silent clips in a
// container the video layer reads (MPEG-4 video in AVI, whatever the file's extension).
#include <string>
#include <vector>

namespace datagen
{
struct SampleVideo
{
    std::string file; // below "<data folder>/bink"
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int frames = 0;
    unsigned int rate = 0; // frames a second
};

// The videos written, in their table order.
const std::vector<SampleVideo>& SampleVideos();

// The colour of frame `frame` at column x: a bar sweeps across a dark ground so that every
// frame differs; 0xRRGGBB.
unsigned int SampleVideoColour(unsigned int frame, unsigned int frames, unsigned int x, unsigned int width);

// Encodes one video to path; false with a message.
bool WriteSampleVideo(const SampleVideo& video, const std::string& path, std::string& error);

// Writes every sample video below dataFolder/bink; the number written or -1 with a message.
int WriteSampleVideos(const std::string& dataFolder, std::string& error);
} // namespace datagen
