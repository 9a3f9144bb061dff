#pragma once
// Whole-screen pictures of the running program against reference images with a tolerance: a
// pixel differs when one of its colour channels is further than the threshold from the
// reference's, and the picture matches while at most the allowed fraction of its pixels differ
// (text caret, a model's last frame of animation, the software rasteriser's rounding).
// KESTRAVA_UPDATE_RENDER=1 writes the references instead of comparing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct ScreenImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // top row first
};

struct ScreenTolerance
{
    int channel = 32;       // the largest difference of a channel that still matches
    double fraction = 0.01; // the share of pixels that may differ
};

// A PNG, BMP or TGA file; false when it cannot be read.
bool LoadScreenImage(const std::string& path, ScreenImage& image);
bool SaveScreenImagePng(const std::string& path, const ScreenImage& image);

// The picture at half its width and height, each pixel the mean of four (odd edges dropped).
ScreenImage HalfScreenImage(const ScreenImage& image);

// The number of pixels whose colour is further than the threshold from the reference's; a
// picture of another size differs in every pixel.
size_t CountDifferingPixels(const ScreenImage& actual, const ScreenImage& reference, int channel);

// Compares with the reference PNG (written instead when KESTRAVA_UPDATE_RENDER=1); a picture
// that does not match is saved as actualPath for a look.
::testing::AssertionResult MatchesScreenReference(const ScreenImage& actual, const std::string& referencePath,
                                                  const ScreenTolerance& tolerance, const std::string& actualPath);

// Compares with the reference image pixel by pixel, without scaling: at most allowedPixels
// pixels may differ by more than the channel threshold; a picture of another size never
// matches. KESTRAVA_UPDATE_RENDER=1 writes the reference instead; a picture that does not match
// is saved as actualPath, and the message names the first pixel that differs.
::testing::AssertionResult MatchesReferenceImage(const ScreenImage& actual, const std::string& referencePath,
                                                 int channel, size_t allowedPixels, const std::string& actualPath);

// True when the references are being written rather than compared.
bool UpdatingScreenReferences();
