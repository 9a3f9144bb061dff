#include "common/PacketKey.h"
#include "common/XmlText.h"
#include "platform/os/Log.h"

#include "platform/os/FileSystem.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The built-in packet key text; the server holds the same.
const char BUILT_IN_KEY_TEXT[] = "Qm7#vR2!k";

void SetKeyText(const char* text, size_t length, SPacketKey& key)
{
    memset(key.bytes, 0, sizeof(key.bytes));
    memcpy(key.bytes, text, length);
}
} // namespace

void GetDefaultPacketKey(SPacketKey& key)
{
    SetKeyText(BUILT_IN_KEY_TEXT, sizeof(BUILT_IN_KEY_TEXT) - 1, key);
}

void ClearPacketKey(SPacketKey& key)
{
    volatile uint8_t* p = key.bytes;
    for (uint32_t i = 0; i < SPacketKey::SIZE; ++i)
        p[i] = 0;
}

bool LoadPacketKey(const char* gamePath, SPacketKey& key)
{
    GetDefaultPacketKey(key);
    if (gamePath == nullptr)
        return true;
    std::string contents;
    if (!OsReadFile(gamePath, contents))
        return true;

    TiXmlDocument doc;
    ParseXmlText(doc, contents);
    bool ok = true;
    if (!doc.Error())
    {
        const TiXmlElement* root = doc.RootElement();
        const TiXmlElement* element = root ? root->FirstChildElement(PACKET_KEY_ELEMENT) : nullptr;
        const char* text = element ? element->Attribute("text") : nullptr;
        if (text != nullptr)
        {
            const size_t length = strlen(text);
            if (length == 0 || length > SPacketKey::SIZE)
            {
                OsLog(OsLogLevel::Warning, "%s: the %s setting must hold 1 to %u bytes; the built-in key is used",
                      gamePath, PACKET_KEY_ELEMENT, SPacketKey::SIZE);
                ok = false;
            }
            else
            {
                SetKeyText(text, length, key);
            }
        }
    }
    // Wipe the file's copy of the key text.
    for (char& c : contents)
        c = 0;
    return ok;
}
