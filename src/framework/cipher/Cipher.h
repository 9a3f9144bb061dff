#pragma once
// The packet cipher: AES-128 in CBC mode over one plain packet padded with zeros to whole
// blocks, framed as {u16 total length, u16 cipher length, cipher text}.
#include "framework/cipher/Rijndael.h"

#include <cstdint>

namespace crypt
{

// Plain packets must be shorter than this.
constexpr uint32_t MAX_ENCRYPT_SIZE = 4096;
// The frame head: total length and cipher length.
constexpr uint32_t FRAME_HEAD_SIZE = 4;
// The largest frame EncryptPacket makes (a plain packet of 4095 bytes).
constexpr uint32_t MAX_FRAME_SIZE = FRAME_HEAD_SIZE + MAX_ENCRYPT_SIZE;

inline uint32_t RoundUp16(uint32_t size)
{
    return (size + 15) & ~uint32_t(15);
}

class CCipher
{
public:
    // Key-length code 1 is a 16-byte key. A failed initialisation is a verification.
    void Initialize(int direction, const uint8_t* key, int length);
    // Encrypts byteCount / 16 whole blocks; true when at least one block was encrypted.
    bool Encrypt(const uint8_t* input, uint8_t* output, uint32_t byteCount);
    // The decrypting twin, for the peer that reads the frames (the test server).
    bool Decrypt(const uint8_t* input, uint8_t* output, uint32_t byteCount);

protected:
    Rijndael m_rijndael;
};

class CCipherPacket : public CCipher
{
public:
    // Pads, encrypts and frames one plain packet into frame (at least MAX_FRAME_SIZE bytes);
    // every failure is a verification.
    bool EncryptPacket(const uint8_t* source, uint32_t sourceSize, uint8_t* frame, uint32_t& frameLength);
};

} // namespace crypt
