#pragma once
// AES (the Rijndael cipher with 16-byte blocks) with its ECB, CBC, one-bit CFB and kept-chain
// CBC modes.
#include "framework/cipher/CryptNamespace.h"

#include <cstdint>

namespace crypt
{

enum
{
    RIJNDAEL_SUCCESS = 0,
    RIJNDAEL_UNSUPPORTED_MODE = -1,
    RIJNDAEL_UNSUPPORTED_DIRECTION = -2,
    RIJNDAEL_UNSUPPORTED_KEY_LENGTH = -3,
    RIJNDAEL_BAD_KEY = -4,
    RIJNDAEL_NOT_INITIALIZED = -5,
    RIJNDAEL_BAD_DIRECTION = -6,
};

class Rijndael
{
public:
    enum State
    {
        Valid = 0,
        Invalid = 1
    };
    enum Mode
    {
        ECB = 0,
        CBC = 1,
        CFB1 = 2,
        CCBC = 3
    };
    enum Direction
    {
        Encrypt = 1,
        Decrypt = 2
    };
    enum KeyLength
    {
        Key16Bytes = 1,
        Key24Bytes = 2,
        Key32Bytes = 3
    };

    static constexpr int BLOCK_SIZE = 16;
    static constexpr int MAX_ROUNDS = 14;

    Rijndael();
    ~Rijndael();

    int Initialize(Mode mode, Direction direction, const uint8_t* key, KeyLength keyLength,
                   const uint8_t* initVector = nullptr);

    // Encrypts inputLengthInBits / 128 whole blocks; the number of bits encrypted, 0 for no
    // input, or a negative result code.
    int blockEncrypt(const uint8_t* input, int inputLengthInBits, uint8_t* output);
    // The decrypting twin (ECB, CBC and kept-chain CBC); for an object initialised to decrypt.
    int blockDecrypt(const uint8_t* input, int inputLengthInBits, uint8_t* output);

private:
    void KeySchedule(const uint8_t* key, int keyBytes);
    void KeyEncToDec();
    void EncryptBlock(const uint8_t in[16], uint8_t out[16]) const;
    void DecryptBlock(const uint8_t in[16], uint8_t out[16]) const;

    State m_state;
    Mode m_mode;
    Direction m_direction;
    uint8_t m_initVector[BLOCK_SIZE];
    uint32_t m_uRounds;
    uint8_t m_expandedKey[MAX_ROUNDS + 1][BLOCK_SIZE];
};

} // namespace crypt
