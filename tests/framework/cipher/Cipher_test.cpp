// The packet cipher against the AES standard's test vectors and against openssl's CBC output.
#include "framework/cipher/Cipher.h"

#include "common/PacketKey.h"
#include "framework/VerifyTrap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Takes two digits per byte and stops at the terminator, so a single digit left at the end is
// dropped.
std::vector<uint8_t> FromHex(const char* hex)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
    {
        char b[3] = {hex[i], hex[i + 1], 0};
        out.push_back(static_cast<uint8_t>(strtoul(b, nullptr, 16)));
    }
    return out;
}

// Writes lower case, as the vectors below are written, because the results are compared as text.
std::string ToHex(const uint8_t* p, size_t n)
{
    std::string s;
    char b[3];
    for (size_t i = 0; i < n; ++i)
    {
        snprintf(b, sizeof(b), "%02x", p[i]);
        s += b;
    }
    return s;
}

// The three values are hex text of 32 digits each, which is 16 bytes: one key or one block.
struct SVector
{
    const char* name;
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS-197 appendix C.1 (AES-128) and appendix B.
const SVector kVectors[] = {
    {"appendix C.1", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"appendix B", "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"},
};

// Lengths go in and come back in bits, so 128 stands for one 16-byte block. The direction is fixed
// by Initialize, which is why decrypting uses a second object. It is fed the block just encrypted,
// so the round trip is covered too.
TEST(RijndaelTest, MatchesTheStandardsVectorsBothWays)
{
    for (const SVector& v : kVectors)
    {
        SCOPED_TRACE(v.name);
        const std::vector<uint8_t> key = FromHex(v.key);
        const std::vector<uint8_t> plain = FromHex(v.plain);
        uint8_t out[16] = {};
        crypt::Rijndael enc;
        ASSERT_EQ(crypt::RIJNDAEL_SUCCESS, enc.Initialize(crypt::Rijndael::ECB, crypt::Rijndael::Encrypt, key.data(),
                                                          crypt::Rijndael::Key16Bytes));
        EXPECT_EQ(128, enc.blockEncrypt(plain.data(), 128, out));
        EXPECT_EQ(v.cipher, ToHex(out, 16));

        crypt::Rijndael dec;
        ASSERT_EQ(crypt::RIJNDAEL_SUCCESS, dec.Initialize(crypt::Rijndael::ECB, crypt::Rijndael::Decrypt, key.data(),
                                                          crypt::Rijndael::Key16Bytes));
        uint8_t back[16] = {};
        EXPECT_EQ(128, dec.blockDecrypt(out, 128, back));
        EXPECT_EQ(v.plain, ToHex(back, 16));
    }
}

// Each failing Initialize has exactly one wrong argument, so each negative code belongs to one of
// them: mode -1, direction -2, key length -3 and missing key -4.
TEST(RijndaelTest, ReportsItsResultCodes)
{
    const uint8_t key[16] = {};
    uint8_t block[16] = {};
    crypt::Rijndael r;
    EXPECT_EQ(crypt::RIJNDAEL_NOT_INITIALIZED, r.blockEncrypt(block, 128, block));
    EXPECT_EQ(-1, r.Initialize(static_cast<crypt::Rijndael::Mode>(4), crypt::Rijndael::Encrypt, key,
                               crypt::Rijndael::Key16Bytes));
    EXPECT_EQ(-2, r.Initialize(crypt::Rijndael::CBC, static_cast<crypt::Rijndael::Direction>(3), key,
                               crypt::Rijndael::Key16Bytes));
    EXPECT_EQ(-3, r.Initialize(crypt::Rijndael::CBC, crypt::Rijndael::Encrypt, key,
                               static_cast<crypt::Rijndael::KeyLength>(4)));
    EXPECT_EQ(-4, r.Initialize(crypt::Rijndael::CBC, crypt::Rijndael::Encrypt, nullptr, crypt::Rijndael::Key16Bytes));
    // The failed attempts leave the object uninitialised, so it still refuses to encrypt.
    EXPECT_EQ(crypt::RIJNDAEL_NOT_INITIALIZED, r.blockEncrypt(block, 128, block));
    ASSERT_EQ(0, r.Initialize(crypt::Rijndael::CBC, crypt::Rijndael::Decrypt, key, crypt::Rijndael::Key16Bytes));
    // An object set up for decrypting refuses to encrypt until it is initialised again, as the
    // next line does.
    EXPECT_EQ(crypt::RIJNDAEL_BAD_DIRECTION, r.blockEncrypt(block, 128, block));
    ASSERT_EQ(0, r.Initialize(crypt::Rijndael::CBC, crypt::Rijndael::Encrypt, key, crypt::Rijndael::Key16Bytes));
    // An empty or missing input is no error: the result is 0 bits processed. In the last call 200
    // bits hold one whole block, so 128 come back.
    EXPECT_EQ(0, r.blockEncrypt(block, 0, block));
    EXPECT_EQ(0, r.blockEncrypt(nullptr, 128, block));
    EXPECT_EQ(128, r.blockEncrypt(block, 200, block)); // a partial block is ignored
}

// Runs openssl over the padded plain packet with the same key and a zero vector.
std::vector<uint8_t> OpensslCbc(const std::vector<uint8_t>& padded, const SPacketKey& key)
{
    // A writable array, because mkstemp replaces the six X characters in place with the name it
    // chose.
    char inPath[] = "/tmp/kestrava_cipher_inXXXXXX";
    const int fd = mkstemp(inPath);
    EXPECT_GE(fd, 0);
    // The stream takes over the descriptor, so fclose closes both.
    FILE* f = fdopen(fd, "wb");
    fwrite(padded.data(), 1, padded.size(), f);
    // Closing writes out the buffered bytes before openssl opens the file.
    fclose(f);
    const std::string outPath = std::string(inPath) + ".out";
    // With -nopad openssl adds no padding of its own, so the input must be a multiple of 16 bytes
    // and the output has the same length.
    const std::string cmd = "openssl enc -aes-128-cbc -nopad -K " + ToHex(key.bytes, 16) +
                            " -iv 00000000000000000000000000000000 -in " + inPath + " -out " + outPath;
    EXPECT_EQ(0, system(cmd.c_str())) << "openssl failed";
    // The spare room lets an output that is too long show its real size, where an exact buffer
    // would cut it to the expected one.
    std::vector<uint8_t> out(padded.size() + 64);
    FILE* g = fopen(outPath.c_str(), "rb");
    size_t n = 0;
    // If openssl left no file, n stays 0 and the caller's size check fails.
    if (g)
    {
        n = fread(out.data(), 1, out.size(), g);
        fclose(g);
    }
    out.resize(n);
    remove(inPath);
    remove(outPath.c_str());
    return out;
}

TEST(CipherPacketTest, FramesMatchOpensslCbcOfThePaddedPacket)
{
    struct SCase
    {
        uint32_t plainSize;
        uint32_t cipherLength;
    };
    // The cipher length is the plain size rounded up to 16: 17 gives 32 and 4095 gives 4096. A
    // size that is already a multiple, such as 16 or 4080, gets no extra block.
    const SCase cases[] = {{1, 16}, {2, 16}, {16, 16}, {17, 32}, {62, 64}, {4080, 4080}, {4095, 4096}};
    SPacketKey key;
    GetDefaultPacketKey(key);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.plainSize);
        std::vector<uint8_t> plain(c.plainSize);
        for (uint32_t i = 0; i < c.plainSize; ++i)
            plain[i] = static_cast<uint8_t>(i * 7 + 3);
        std::vector<uint8_t> frame(crypt::MAX_FRAME_SIZE, 0xCC);
        crypt::CCipherPacket cipher;
        cipher.Initialize(1, key.bytes, 1);
        uint32_t frameLength = 0;
        ASSERT_TRUE(cipher.EncryptPacket(plain.data(), c.plainSize, frame.data(), frameLength));
        // A frame starts with four bytes: its whole length, then the cipher length, each as two
        // bytes with the low one first. A packet of 17 bytes gives 32 and 36, so the frame begins
        // 24 00 20 00 in hex.
        EXPECT_EQ(4 + c.cipherLength, frameLength);
        EXPECT_EQ(frameLength, uint32_t(frame[0] | (frame[1] << 8)));
        EXPECT_EQ(c.cipherLength, uint32_t(frame[2] | (frame[3] << 8)));

        std::vector<uint8_t> padded = plain;
        // Growing the copy fills it with zeros, the same padding the cipher must have used.
        padded.resize(c.cipherLength, 0);
        const std::vector<uint8_t> expected = OpensslCbc(padded, key);
        ASSERT_EQ(c.cipherLength, expected.size());
        EXPECT_EQ(0, memcmp(expected.data(), frame.data() + 4, c.cipherLength));

        // Fresh initialisation: the same packet gives the same frame; the peer reads it back
        // with the padding zero.
        std::vector<uint8_t> again(crypt::MAX_FRAME_SIZE);
        uint32_t againLength = 0;
        cipher.Initialize(1, key.bytes, 1);
        cipher.EncryptPacket(plain.data(), c.plainSize, again.data(), againLength);
        EXPECT_EQ(0, memcmp(frame.data(), again.data(), frameLength));

        crypt::CCipher reader;
        reader.Initialize(2, key.bytes, 1);
        std::vector<uint8_t> back(c.cipherLength);
        // The reader gets only the cipher bytes after the header. Its result keeps the padding,
        // since the header does not tell a packet of 1 byte from one of 2: both give 16.
        ASSERT_TRUE(reader.Decrypt(frame.data() + 4, back.data(), c.cipherLength));
        EXPECT_EQ(padded, back);
    }
}

TEST(CipherPacketTest, RefusesEmptyAndOversizePacketsWithTheVerificationReport)
{
    SPacketKey key;
    GetDefaultPacketKey(key);
    std::vector<uint8_t> plain(crypt::MAX_ENCRYPT_SIZE, 1);
    std::vector<uint8_t> frame(crypt::MAX_FRAME_SIZE + 16);
    uint32_t frameLength = 0;
    crypt::CCipherPacket cipher;
    cipher.Initialize(1, key.bytes, 1);
    // The trap starts after the valid set-up, so a verification that failed there would abort the
    // program and could not be taken for an expected one.
    VerifyTrap trap;
    EXPECT_THROW(cipher.EncryptPacket(plain.data(), 0, frame.data(), frameLength), VerifyExit);
    // The limit itself is already refused, so the largest packet accepted is smaller than
    // MAX_ENCRYPT_SIZE.
    EXPECT_THROW(cipher.EncryptPacket(plain.data(), crypt::MAX_ENCRYPT_SIZE, frame.data(), frameLength), VerifyExit);
    crypt::CCipherPacket uninitialised;
    // The size of 16 is valid, so the missing Initialize is the only thing left to refuse.
    EXPECT_THROW(uninitialised.EncryptPacket(plain.data(), 16, frame.data(), frameLength), VerifyExit);
}

} // namespace
