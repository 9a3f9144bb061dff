#pragma once
// The key of the packet cipher: a setting whose built-in default both sides know. The text (at
// most 16 bytes) is followed by zero bytes up to 16. The key is never logged or shown.
#include <cstdint>

struct SPacketKey
{
    static constexpr uint32_t SIZE = 16;
    uint8_t bytes[SIZE];
};

// The setting's file (an XML document despite its name) and its optional element, e.g.
// <PacketKey text="..."/> directly under the root.
constexpr const char* PACKET_KEY_CONFIG_FILE = "data\\config.ini";
constexpr const char* PACKET_KEY_ELEMENT = "PacketKey";

void GetDefaultPacketKey(SPacketKey& key);
// The key of the configuration file at gamePath: the built-in default when the file or its
// element is missing. A text that is empty or longer than 16 bytes is reported (without the
// text) and the default is kept; the result is then false.
bool LoadPacketKey(const char* gamePath, SPacketKey& key);
// Wipes a key copy.
void ClearPacketKey(SPacketKey& key);
