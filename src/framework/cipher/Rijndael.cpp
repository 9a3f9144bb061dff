#include "framework/cipher/Rijndael.h"

#include <cstring>

namespace crypt
{
namespace
{

uint8_t Mul(uint8_t a, uint8_t b)
{
    uint8_t r = 0;
    while (b)
    {
        if (b & 1)
            r ^= a;
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0x00));
        b >>= 1;
    }
    return r;
}

uint32_t Word(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    return (uint32_t(b0) << 24) | (uint32_t(b1) << 16) | (uint32_t(b2) << 8) | uint32_t(b3);
}

uint32_t Ror8(uint32_t w)
{
    return (w >> 8) | (w << 24);
}

// The substitution boxes, the four encryption and decryption round tables and the round
// constants of AES, made once from the field arithmetic.
struct Tables
{
    uint8_t S[256];
    uint8_t Si[256];
    uint32_t Te[4][256];
    uint32_t Td[4][256];
    uint8_t rcon[10];

    Tables()
    {
        // Multiplicative inverse by brute force, then the affine map.
        for (int x = 0; x < 256; ++x)
        {
            uint8_t inv = 0;
            if (x != 0)
            {
                for (int y = 1; y < 256; ++y)
                {
                    if (Mul(static_cast<uint8_t>(x), static_cast<uint8_t>(y)) == 1)
                    {
                        inv = static_cast<uint8_t>(y);
                        break;
                    }
                }
            }
            uint8_t s = inv;
            uint8_t r = inv;
            for (int i = 0; i < 4; ++i)
            {
                r = static_cast<uint8_t>((r << 1) | (r >> 7));
                s ^= r;
            }
            s ^= 0x63;
            S[x] = s;
            Si[s] = static_cast<uint8_t>(x);
        }
        for (int x = 0; x < 256; ++x)
        {
            const uint8_t s = S[x];
            Te[0][x] = Word(Mul(s, 2), s, s, Mul(s, 3));
            const uint8_t si = Si[x];
            Td[0][x] = Word(Mul(si, 14), Mul(si, 9), Mul(si, 13), Mul(si, 11));
            for (int t = 1; t < 4; ++t)
            {
                Te[t][x] = Ror8(Te[t - 1][x]);
                Td[t][x] = Ror8(Td[t - 1][x]);
            }
        }
        uint8_t rc = 1;
        for (int i = 0; i < 10; ++i)
        {
            rcon[i] = rc;
            rc = Mul(rc, 2);
        }
    }
};

const Tables& T()
{
    static const Tables tables;
    return tables;
}

uint32_t Load(const uint8_t* p)
{
    return Word(p[0], p[1], p[2], p[3]);
}

void Store(uint32_t w, uint8_t* p)
{
    p[0] = static_cast<uint8_t>(w >> 24);
    p[1] = static_cast<uint8_t>(w >> 16);
    p[2] = static_cast<uint8_t>(w >> 8);
    p[3] = static_cast<uint8_t>(w);
}

void Xor16(uint8_t* dst, const uint8_t* a, const uint8_t* b)
{
    for (int i = 0; i < 16; ++i)
        dst[i] = static_cast<uint8_t>(a[i] ^ b[i]);
}

} // namespace

Rijndael::Rijndael() : m_state(Invalid), m_mode(ECB), m_direction(Encrypt), m_uRounds(0)
{
    memset(m_initVector, 0, sizeof(m_initVector));
    memset(m_expandedKey, 0, sizeof(m_expandedKey));
}

Rijndael::~Rijndael()
{
    // The key schedule does not outlive the object.
    memset(m_expandedKey, 0, sizeof(m_expandedKey));
    memset(m_initVector, 0, sizeof(m_initVector));
}

int Rijndael::Initialize(Mode mode, Direction direction, const uint8_t* key, KeyLength keyLength,
                         const uint8_t* initVector)
{
    m_state = Invalid;
    if (mode != ECB && mode != CBC && mode != CFB1 && mode != CCBC)
        return RIJNDAEL_UNSUPPORTED_MODE;
    m_mode = mode;
    if (direction != Encrypt && direction != Decrypt)
        return RIJNDAEL_UNSUPPORTED_DIRECTION;
    m_direction = direction;
    if (initVector != nullptr)
        memcpy(m_initVector, initVector, BLOCK_SIZE);
    else
        memset(m_initVector, 0, BLOCK_SIZE);

    int keyBytes = 0;
    switch (keyLength)
    {
    case Key16Bytes:
        m_uRounds = 10;
        keyBytes = 16;
        break;
    case Key24Bytes:
        m_uRounds = 12;
        keyBytes = 24;
        break;
    case Key32Bytes:
        m_uRounds = 14;
        keyBytes = 32;
        break;
    default: return RIJNDAEL_UNSUPPORTED_KEY_LENGTH;
    }
    if (key == nullptr)
        return RIJNDAEL_BAD_KEY;

    KeySchedule(key, keyBytes);
    if (m_direction == Decrypt)
        KeyEncToDec();
    m_state = Valid;
    return RIJNDAEL_SUCCESS;
}

void Rijndael::KeySchedule(const uint8_t* key, int keyBytes)
{
    const Tables& t = T();
    const int nk = keyBytes / 4;
    const int total = 4 * static_cast<int>(m_uRounds + 1);
    uint32_t w[4 * (MAX_ROUNDS + 1)];
    for (int i = 0; i < nk; ++i)
        w[i] = Load(key + 4 * i);
    for (int i = nk; i < total; ++i)
    {
        uint32_t temp = w[i - 1];
        if (i % nk == 0)
        {
            temp = (temp << 8) | (temp >> 24);
            temp = Word(t.S[temp >> 24], t.S[(temp >> 16) & 0xFF], t.S[(temp >> 8) & 0xFF], t.S[temp & 0xFF]);
            temp ^= uint32_t(t.rcon[i / nk - 1]) << 24;
        }
        else if (nk > 6 && i % nk == 4)
        {
            temp = Word(t.S[temp >> 24], t.S[(temp >> 16) & 0xFF], t.S[(temp >> 8) & 0xFF], t.S[temp & 0xFF]);
        }
        w[i] = w[i - nk] ^ temp;
    }
    for (int i = 0; i < total; ++i)
        Store(w[i], &m_expandedKey[i / 4][(i % 4) * 4]);
    memset(w, 0, sizeof(w));
}

void Rijndael::KeyEncToDec()
{
    const Tables& t = T();
    for (uint32_t r = 1; r < m_uRounds; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            uint8_t* k = &m_expandedKey[r][c * 4];
            // Td[n][S[x]] applies the inverse column mixing to x.
            const uint32_t w = t.Td[0][t.S[k[0]]] ^ t.Td[1][t.S[k[1]]] ^ t.Td[2][t.S[k[2]]] ^ t.Td[3][t.S[k[3]]];
            Store(w, k);
        }
    }
}

void Rijndael::EncryptBlock(const uint8_t in[16], uint8_t out[16]) const
{
    const Tables& t = T();
    uint32_t s[4];
    for (int c = 0; c < 4; ++c)
        s[c] = Load(in + 4 * c) ^ Load(&m_expandedKey[0][4 * c]);
    for (uint32_t r = 1; r < m_uRounds; ++r)
    {
        uint32_t n[4];
        for (int c = 0; c < 4; ++c)
        {
            n[c] = t.Te[0][s[c] >> 24] ^ t.Te[1][(s[(c + 1) & 3] >> 16) & 0xFF] ^
                   t.Te[2][(s[(c + 2) & 3] >> 8) & 0xFF] ^ t.Te[3][s[(c + 3) & 3] & 0xFF] ^
                   Load(&m_expandedKey[r][4 * c]);
        }
        memcpy(s, n, sizeof(s));
    }
    for (int c = 0; c < 4; ++c)
    {
        const uint32_t w = Word(t.S[s[c] >> 24], t.S[(s[(c + 1) & 3] >> 16) & 0xFF], t.S[(s[(c + 2) & 3] >> 8) & 0xFF],
                                t.S[s[(c + 3) & 3] & 0xFF]) ^
                           Load(&m_expandedKey[m_uRounds][4 * c]);
        Store(w, out + 4 * c);
    }
}

void Rijndael::DecryptBlock(const uint8_t in[16], uint8_t out[16]) const
{
    const Tables& t = T();
    uint32_t s[4];
    for (int c = 0; c < 4; ++c)
        s[c] = Load(in + 4 * c) ^ Load(&m_expandedKey[m_uRounds][4 * c]);
    for (uint32_t r = m_uRounds - 1; r >= 1; --r)
    {
        uint32_t n[4];
        for (int c = 0; c < 4; ++c)
        {
            n[c] = t.Td[0][s[c] >> 24] ^ t.Td[1][(s[(c + 3) & 3] >> 16) & 0xFF] ^
                   t.Td[2][(s[(c + 2) & 3] >> 8) & 0xFF] ^ t.Td[3][s[(c + 1) & 3] & 0xFF] ^
                   Load(&m_expandedKey[r][4 * c]);
        }
        memcpy(s, n, sizeof(s));
    }
    for (int c = 0; c < 4; ++c)
    {
        const uint32_t w = Word(t.Si[s[c] >> 24], t.Si[(s[(c + 3) & 3] >> 16) & 0xFF],
                                t.Si[(s[(c + 2) & 3] >> 8) & 0xFF], t.Si[s[(c + 1) & 3] & 0xFF]) ^
                           Load(&m_expandedKey[0][4 * c]);
        Store(w, out + 4 * c);
    }
}

int Rijndael::blockEncrypt(const uint8_t* input, int inputLengthInBits, uint8_t* output)
{
    if (m_state != Valid)
        return RIJNDAEL_NOT_INITIALIZED;
    if (m_direction != Encrypt)
        return RIJNDAEL_BAD_DIRECTION;
    if (input == nullptr || inputLengthInBits <= 0)
        return 0;

    const int numBlocks = inputLengthInBits / 128;
    uint8_t block[16];
    switch (m_mode)
    {
    case ECB:
        for (int i = 0; i < numBlocks; ++i)
            EncryptBlock(input + 16 * i, output + 16 * i);
        break;
    case CBC: {
        const uint8_t* chain = m_initVector;
        for (int i = 0; i < numBlocks; ++i)
        {
            Xor16(block, input + 16 * i, chain);
            EncryptBlock(block, output + 16 * i);
            chain = output + 16 * i;
        }
        break;
    }
    case CFB1: {
        uint8_t iv[16];
        memcpy(iv, m_initVector, 16);
        for (int i = 0; i < numBlocks; ++i)
        {
            for (int k = 0; k < 128; ++k)
            {
                EncryptBlock(iv, block);
                const int byte = k >> 3;
                const int bit = 7 - (k & 7);
                const uint8_t in = static_cast<uint8_t>((input[16 * i + byte] >> bit) & 1);
                const uint8_t outBit = static_cast<uint8_t>(in ^ (block[0] >> 7));
                if (bit == 7)
                    output[16 * i + byte] = 0;
                output[16 * i + byte] = static_cast<uint8_t>(output[16 * i + byte] | (outBit << bit));
                for (int j = 0; j < 15; ++j)
                    iv[j] = static_cast<uint8_t>((iv[j] << 1) | (iv[j + 1] >> 7));
                iv[15] = static_cast<uint8_t>((iv[15] << 1) | outBit);
            }
        }
        break;
    }
    case CCBC:
        for (int i = 0; i < numBlocks; ++i)
        {
            Xor16(m_initVector, m_initVector, input + 16 * i);
            EncryptBlock(m_initVector, output + 16 * i);
            memcpy(m_initVector, output + 16 * i, 16);
        }
        break;
    }
    memset(block, 0, sizeof(block));
    return 128 * numBlocks;
}

int Rijndael::blockDecrypt(const uint8_t* input, int inputLengthInBits, uint8_t* output)
{
    if (m_state != Valid)
        return RIJNDAEL_NOT_INITIALIZED;
    if (m_direction != Decrypt)
        return RIJNDAEL_BAD_DIRECTION;
    if (input == nullptr || inputLengthInBits <= 0)
        return 0;
    if (m_mode == CFB1)
        return RIJNDAEL_UNSUPPORTED_MODE;

    const int numBlocks = inputLengthInBits / 128;
    uint8_t block[16];
    uint8_t chain[16];
    memcpy(chain, m_initVector, 16);
    for (int i = 0; i < numBlocks; ++i)
    {
        uint8_t cipher[16];
        memcpy(cipher, input + 16 * i, 16); // the output may overlap the input
        DecryptBlock(cipher, block);
        if (m_mode == ECB)
            memcpy(output + 16 * i, block, 16);
        else
            Xor16(output + 16 * i, block, chain);
        memcpy(chain, cipher, 16);
    }
    if (m_mode == CCBC)
        memcpy(m_initVector, chain, 16);
    memset(block, 0, sizeof(block));
    return 128 * numBlocks;
}

} // namespace crypt
