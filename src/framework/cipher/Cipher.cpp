/*
 * Wraps the Rijndael object for whole packets: Initialize sets direction and key, and
 * EncryptPacket pads, encrypts and frames. Initialize must come first, in the direction later
 * used, or the checks on the result end the process.
 */
#include "framework/cipher/Cipher.h"

#include "framework/base/BaseRoutines.h"

#include <cstring>

namespace crypt
{

void CCipher::Initialize(int direction, const uint8_t* key, int length)
{
    VERIFY(RIJNDAEL_SUCCESS == m_rijndael.Initialize(crypt::Rijndael::CCBC, (crypt::Rijndael::Direction)direction, key,
                                                     (crypt::Rijndael::KeyLength)length));
}

bool CCipher::Encrypt(const uint8_t* input, uint8_t* output, uint32_t byteCount)
{
    // The length is passed in bits. Misuse ends the process, while other results of 0 or less come
    // back as false.
    const int res = m_rijndael.blockEncrypt(input, static_cast<int>(byteCount * 8), output);
    VERIFY(RIJNDAEL_NOT_INITIALIZED != res);
    VERIFY(RIJNDAEL_BAD_DIRECTION != res);
    return res > 0;
}

bool CCipher::Decrypt(const uint8_t* input, uint8_t* output, uint32_t byteCount)
{
    const int res = m_rijndael.blockDecrypt(input, static_cast<int>(byteCount * 8), output);
    VERIFY(RIJNDAEL_NOT_INITIALIZED != res);
    VERIFY(RIJNDAEL_BAD_DIRECTION != res);
    return res > 0;
}

bool CCipherPacket::EncryptPacket(const uint8_t* source, uint32_t source_size, uint8_t* frame, uint32_t& frameLength)
{
    VERIFY(NULL != source);
    VERIFY(0 != source_size);
    VERIFY(source_size < MAX_ENCRYPT_SIZE);

    // A packet of 20 bytes gives length 32 and frameLength 36, so the head bytes are 36, 0, 32, 0.
    // The head does not carry the unpadded size.
    uint32_t length = 16;
    while (length < source_size)
        length += 16;

    // The plain packet and its zero padding, encrypted in place into the frame.
    uint8_t* body = frame + FRAME_HEAD_SIZE;
    // memmove allows source to overlap the frame; the head is written last for the same reason.
    memmove(body, source, source_size);
    memset(body + source_size, 0, length - source_size);
    if (!Encrypt(body, body, length))
        VERIFY_TEXT(false, "암호화가 실패하였습니다.");

    frameLength = FRAME_HEAD_SIZE + RoundUp16(source_size);
    frame[0] = static_cast<uint8_t>(frameLength);
    frame[1] = static_cast<uint8_t>(frameLength >> 8);
    frame[2] = static_cast<uint8_t>(length);
    frame[3] = static_cast<uint8_t>(length >> 8);
    return true;
}

} // namespace crypt
