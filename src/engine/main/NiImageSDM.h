#pragma once
// Start-up of the image and texture classes of the main library: their class-factory
// registration and the default image converter.
void NiImageClassesInit();
void NiImageClassesShutdown();
