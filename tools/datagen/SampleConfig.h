#pragma once
// The sample configuration "config.ini" at the top of the data folder. It gives the player the
// sample world is entered with (the program's `-s` start, and any start before a server sends a
// look) a dressed look out of the sample shape table: the bodies have no skin under their
// garments, so a look that wears nothing shows only a head and a weapon. Its start map is the
// sample world, so that a log-in enters it; its effects are the program's defaults with the
// background models' fade at their layers' far distance on.
#include <string>
#include <vector>

namespace datagen
{
// One attribute of the "playerShape" element.
struct SampleLookField
{
    const char* name;
    int value;
};

// The start look, in the order the attributes are written.
const std::vector<SampleLookField>& SampleStartLook();

// Writes dataFolder/config.ini; false with a message.
bool WriteSampleConfig(const std::string& dataFolder, std::string& error);
} // namespace datagen
