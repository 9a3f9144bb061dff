#include "datagen/SampleConfig.h"

#include <cstdio>
#include <filesystem>

namespace datagen
{
const std::vector<SampleLookField>& SampleStartLook()
{
    // A human woman (tribe 1, gender 1) in the sample cloth shirt and trousers, sandals and
    // gloves, with the old sword; no helmet, so that face and hair show. The equipment is given
    // by item ids (the item table turns them into the shape table's model ids), as a server
    // sends a look.
    static const std::vector<SampleLookField> look = {
        {"tribe", 1},       {"gender", 1},        {"headType", 0},          {"hairType", 0},     {"eyeType", 0},
        {"earType", 0},     {"helmetEquip", -1},  {"upperEquip", 302},      {"underEquip", 303}, {"footEquip", 304},
        {"handEquip", 305}, {"weaponEquip", 111}, {"weaponGuardEquip", -1},
    };
    return look;
}

bool WriteSampleConfig(const std::string& dataFolder, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    const std::string path = dataFolder + "/config.ini";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        error = "cannot write " + path;
        return false;
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n<config>\r\n    <playerShape";
    for (const SampleLookField& field : SampleStartLook())
        text += std::string(" ") + field.name + "=\"" + std::to_string(field.value) + "\"";
    text += " />\r\n";
    // The start after a log-in: the sample world, which the server's zone entry places the
    // player in (its area and position replace these).
    text += "    <startMap startSeamless=\"1\" mapName=\"sample_11.xml\" worldInfoName=\"world.area\" "
            "startPos=\"0 0 294\" areaIndex=\"0\" />\r\n";
    // The effects as the program's own defaults have them, with the background models fading out
    // at their layers' far distance instead of vanishing there.
    text += "    <effect daynight=\"0\" shadow=\"1\" noSecondName=\"1\" enableAlpha=\"1\" />\r\n";
    text += "</config>\r\n";
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written)
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
} // namespace datagen
