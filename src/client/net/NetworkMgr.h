#pragma once
// The client's one connection to the game server: connect to the selected server, poll and
// dispatch the received packets once per frame, build, encrypt and send client packets, close.
// Everything here runs on the game thread.
#include "client/net/SeparateHandler.h"
#include "common/PacketKey.h"
#include "common/PacketSeparator.h"
#include "framework/cipher/Cipher.h"
#include "framework/network/Network.h"

#include <cstdint>
#include <vector>

class CNetworkMgr
{
public:
    // Out codes of Poll.
    enum
    {
        POLL_OK = 0,
        POLL_CONNECTION_LOST = 1, // the stream turned invalid after a connection attempt obtained it
        POLL_DROPPED = 2,         // a protocol error or a refused packet made the manager drop it
    };

    static constexpr uint32_t CONNECT_TIMEOUT_MS = 3000;
    static constexpr uint32_t PACKET_BUDGET = 12000;
    // Milliseconds of packet handling a poll may take; what is left is handled by the next
    // frames' polls, in order.
    static constexpr uint32_t PACKET_TIME_BUDGET_MS = 8;
    static constexpr uint32_t RECV_QUEUE_SIZE = 1048576;
    static constexpr uint32_t SEND_QUEUE_SIZE = 1048576;
    static constexpr uint32_t RECV_BUFFER_SIZE = 524288;
    static constexpr uint32_t SEND_BUFFER_SIZE = 524288;
    static constexpr uint32_t CLIENT_PROTOCOL_VERSION = 211;
    static constexpr uint32_t MAX_SAY_TEXT_LEN = 2048;
    // Texts of the login request: at most this many characters.
    static constexpr uint32_t MAX_LOGIN_TEXT_LEN = 24;

    static void Create();
    static void Destroy();
    static CNetworkMgr* Get();
    static bool Exists() { return ms_pNetworkMgr != nullptr; }
    // Out of the zone: the zone-only client packets and the region packets stop (on Close, on
    // server packet 52 and on the return to the login mode).
    void LeaveZone();
    // Sees the type of every client packet asked for, sent or not (tests and tools).
    typedef void (*SendObserver)(int type);
    static void SetSendObserver(SendObserver observer) { ms_sendObserver = observer; }
    // Sees every plain client packet handed to the cipher (tests and tools).
    typedef void (*PacketObserver)(const uint8_t* packet, uint32_t size);
    static void SetPacketObserver(PacketObserver observer) { ms_packetObserver = observer; }
    // Told the milliseconds each poll took (the packet work of a frame), while one is set: the
    // time that passed and the time the thread spent on it (a loaded machine makes the first
    // longer, not the second).
    typedef void (*PollObserver)(double milliseconds, double threadMilliseconds);
    static void SetPollObserver(PollObserver observer) { ms_pollObserver = observer; }
    // Sends through and polls this stream instead of a connected one (tests); the caller keeps
    // it alive until Close.
    void UseStream(Network::IStream* stream);

    CNetworkMgr();
    ~CNetworkMgr();

    // Connects to the selected server; blocks up to CONNECT_TIMEOUT_MS.
    void Connect();
    bool GetStreamState() const;
    // The connection has closed and what it had received is still being handed out; the loss is
    // told when that is done.
    bool IsReadingClosedStream() const { return m_bClosedStream; }
    // A connection is held: an open one, or one that has closed and whose loss the next poll
    // finds (and tells, once what it had received is handed out).
    bool HasStream() const { return m_pStream != nullptr; }
    // Dispatches the packets received; false and an out code when the connection is gone.
    bool Poll(int& outCode);
    // Builds the client packet of the type from its arguments and sends it; false when nothing
    // was sent.
    bool SendPacket(int type, intptr_t data = 0, intptr_t value = 0);
    bool EncryptAndSend(const uint8_t* packet, uint32_t size);
    void Close();

    uint32_t PeekStream(uint8_t* buffer, uint32_t n);
    uint32_t GetStreamRecvSize();
    uint32_t ReadStream(uint8_t* buffer, uint32_t n);

    bool IsInZone() const { return m_bInZone; }
    CSeparateHandler& GetSeparateHandler() { return m_separateHandler; }

    static bool ms_bRegionPacketMode;

private:
    friend class CSeparateHandler;

    void RegisterPackets();
    void UnregisterPackets();
    // The stream has closed: its unread bytes are dispatched, a poll's share at a time; false
    // once they are done (or only part of a packet is left), and the stream may go.
    bool PollClosedStream();
    bool PollStream(int& outCode);
    // A variable-length packet whose total size must fit one frame.
    bool SendVariable(const uint8_t* packet, uint32_t size);
    // The combat, dialogue, quest, status, making, item and skill packets; known is false for a
    // type without a layout there.
    bool SendGamePacket(int type, intptr_t data, intptr_t value, bool& known);
    // The trade, merchant, party, guild, chat-room and job-choice packets.
    bool SendSocialPacket(int type, intptr_t data, intptr_t value, bool& known);

    Network::IProactor* m_pProactor;
    Network::IProactor::IStreamPool* m_pStreamPool;
    Network::IStream* m_pStream;
    CPacketSeparator m_separator;
    CSeparateHandler m_separateHandler;
    bool m_bInZone;
    bool m_bConnected;
    // The bytes a closed stream had received and not yet handed out (the separator reads them
    // from here while m_bClosedStream is set).
    std::vector<uint8_t> m_closedBytes;
    size_t m_closedAt = 0;
    bool m_bClosedStream = false;
    crypt::CCipherPacket m_cipher;
    SPacketKey m_packetKey;
    // Holds the largest frame the cipher makes.
    uint8_t m_sendBuffer[crypt::MAX_FRAME_SIZE];

    static CNetworkMgr* ms_pNetworkMgr;
    static SendObserver ms_sendObserver;
    static PacketObserver ms_packetObserver;
    static PollObserver ms_pollObserver;
};
