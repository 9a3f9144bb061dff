/*
 * Plays the server side of a game protocol for a client under test, with one poll loop serving the
 * connections. Bytes read from a socket collect per connection until a whole encrypted frame is
 * there, which is then decrypted, checked against the packet table and answered by its packet id.
 * After the built-in answer come the scenario steps tied to that id, then the connection's
 * simulated world if it has one. Between polls the loop plays the steps and world updates that are
 * due, and their next deadline limits the poll. Replies leave unencrypted, and a fault mode
 * replaces the login answer with a malformed one.
 */
#include "TestServer.h"

#include "CharacterLook.h"

#include "common/ClientServerPacketTable.h"
#include "framework/cipher/Cipher.h"
#include "platform/os/ByteOrder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <random>

namespace
{

// Copies at most field - 1 characters, so in a zero-filled packet the text keeps its terminator: a
// field of 27 takes up to 26 characters. The field must be at least 1, because field - 1 would
// wrap at 0, and it must lie inside the vector.
void PutText(std::vector<uint8_t>& p, size_t at, const std::string& text, size_t field)
{
    const size_t n = std::min(text.size(), field - 1);
    memcpy(&p[at], text.data(), n);
}

// strnlen stops at the field's end, so a text that fills its field without a terminator is still
// read within bounds.
std::string GetText(const uint8_t* p, size_t field)
{
    const char* text = reinterpret_cast<const char*>(p);
    return std::string(text, strnlen(text, field));
}

// Starts with all bytes zero, so callers set only the fields that matter and text fields come
// terminated. The size must be at least 2 to hold the id.
std::vector<uint8_t> Packet(uint16_t id, uint32_t size)
{
    std::vector<uint8_t> p(size, 0);
    WriteLE16(&p[0], id);
    return p;
}

// Wall-clock milliseconds of this server.
uint32_t ServerClock()
{
    // The monotonic clock does not jump when the system time is changed. The 32-bit result wraps
    // after about 49.7 days, so times are to be compared by unsigned subtraction, as
    // PlayTimedSteps does.
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

} // namespace

// Leaves mode untouched when the text matches no name, so the caller's value survives a false
// return.
bool ParseFaultMode(const std::string& text, EFaultMode& mode)
{
    static const struct
    {
        const char* name;
        EFaultMode mode;
    } names[] = {
        {"none", EFaultMode::None},
        {"close-mid-packet", EFaultMode::CloseMidPacket},
        {"oversize-length", EFaultMode::OversizeLength},
        {"variable-size-zero", EFaultMode::VariableSizeZero},
        {"unknown-id", EFaultMode::UnknownId},
        {"random-bytes", EFaultMode::RandomBytes},
        {"bad-count", EFaultMode::BadCount},
        {"silent", EFaultMode::Silent},
    };
    for (const auto& n : names)
    {
        if (text == n.name)
        {
            mode = n.mode;
            return true;
        }
    }
    return false;
}

CTestServer::CTestServer(const SPacketKey& key, EFaultMode fault) : m_key(key), m_fault(fault)
{
    // OnFrame looks up each packet's size in this table, so it has to be filled before the first
    // frame arrives.
    CClientServerPacketTable::Instance().RegisterAll();
}

CTestServer::~CTestServer()
{
    for (SConnection& c : m_connections)
        close(c.fd);
    for (int fd : m_fillers)
        close(fd);
    if (m_listenFd >= 0)
        close(m_listenFd);
    if (m_record != nullptr)
        fclose(m_record);
    if (m_recordReceived != nullptr)
        fclose(m_recordReceived);
    ClearPacketKey(m_key);
}

// Opening with "wb" empties an existing file. The previous record is closed first, so a failed
// open leaves recording off rather than going on in the old file.
bool CTestServer::SetRecord(const std::string& path)
{
    if (m_record != nullptr)
        fclose(m_record);
    m_record = fopen(path.c_str(), "wb");
    return m_record != nullptr;
}

bool CTestServer::SetRecordReceived(const std::string& path)
{
    if (m_recordReceived != nullptr)
        fclose(m_recordReceived);
    m_recordReceived = fopen(path.c_str(), "wb");
    return m_recordReceived != nullptr;
}

void CTestServer::RecordReceived(const uint8_t* packet, uint32_t size)
{
    if (m_recordReceived == nullptr || size < 2)
        return;
    // The login request's password field (25 bytes from byte 32) is never written.
    const uint16_t id = ReadLE16(packet);
    // For other ids both ends of the mask equal size, which makes the range empty. For 53 the
    // bytes 32 to 56 are written as "**", two characters like any hex byte, so offsets in the line
    // stay true.
    const uint32_t maskFrom = id == 53 ? 32 : size;
    const uint32_t maskTo = id == 53 ? 32 + 25 : size;
    fprintf(m_recordReceived, "%u %u ", id, size);
    for (uint32_t i = 0; i < size; ++i)
    {
        if (i >= maskFrom && i < maskTo)
            fputs("**", m_recordReceived);
        else
            fprintf(m_recordReceived, "%02x", packet[i]);
    }
    fputc('\n', m_recordReceived);
    // Flushed per packet, so the lines written so far are in the file even if the process is
    // killed.
    fflush(m_recordReceived);
}

bool CTestServer::Listen(uint16_t port)
{
    m_listenFd = socket(AF_INET, SOCK_STREAM, 0);
    if (m_listenFd < 0)
        return false;
    int one = 1;
    setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // Bound to the loopback address: only clients on the same machine can connect.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
        return false;
    // A silent server never accepts: with a backlog of 0 filled by its own connections, the
    // kernel drops the client's connection request and the client waits out its time-out.
    if (listen(m_listenFd, m_fault == EFaultMode::Silent ? 0 : 16) != 0)
        return false;
    // With port 0 the kernel picks a free port, so the real one is read back. The filler
    // connections below also rely on addr now holding it.
    socklen_t len = sizeof(addr);
    getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    if (m_fault == EFaultMode::Silent)
    {
        for (int i = 0; i < 2; ++i)
        {
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            // Non-blocking, since a connect left pending by the full queue would otherwise hold up
            // this call. The sockets stay open in m_fillers to keep the queue occupied.
            fcntl(fd, F_SETFL, O_NONBLOCK);
            connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
            m_fillers.push_back(fd);
        }
    }
    return true;
}

// Each round plays what is due, polls, reads the ready connections and only then closes the
// finished ones. It returns only when poll fails for a reason other than a signal.
void CTestServer::Run()
{
    for (;;)
    {
        int wait = PlayTimedSteps();
        if (m_hostile)
        {
            const int hostileWait = PlayHostile();
            // A negative wait means no deadline, so a plain minimum would be wrong: 300 and -1
            // must give 300, while 300 and 120 give 120. If both are negative, poll sleeps until a
            // socket is ready.
            wait = wait < 0 ? hostileWait : hostileWait < 0 ? wait : std::min(wait, hostileWait);
        }
        std::vector<pollfd> fds;
        if (m_fault != EFaultMode::Silent)
            fds.push_back({m_listenFd, POLLIN, 0});
        for (const SConnection& c : m_connections)
            fds.push_back({c.fd, POLLIN, 0});
        if (fds.empty())
        {
            // With the silent fault the listening socket is not polled and no connection is ever
            // accepted, so the process just sleeps until a signal.
            pause();
            continue;
        }
        if (poll(fds.data(), fds.size(), wait) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        size_t i = 0;
        if (m_fault != EFaultMode::Silent)
        {
            if (fds[0].revents & POLLIN)
                Accept();
            // Entry 0 is the listening socket; the connections start at 1.
            i = 1;
        }
        // Connections accepted just now are not in fds yet.
        std::vector<int> closing;
        // Collected before the reading loop, which skips these connections, so none is put on the
        // closing list twice.
        for (const SConnection& c : m_connections)
            if (c.dropNow)
                closing.push_back(c.fd);
        for (; i < fds.size(); ++i)
        {
            // Hang-ups and errors go through OnReadable as well: its recv then reports the end or
            // the error, and the connection is closed in the usual way.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            for (SConnection& c : m_connections)
            {
                // Matched by descriptor. Closing is put off until after the loops, because erasing
                // here would invalidate the iteration over m_connections.
                if (c.fd == fds[i].fd && !c.dropNow && !OnReadable(c))
                    closing.push_back(c.fd);
            }
        }
        for (int fd : closing)
        {
            for (size_t k = 0; k < m_connections.size(); ++k)
            {
                if (m_connections[k].fd == fd)
                {
                    printf("testserver: connection %d closed\n", fd);
                    close(fd);
                    m_connections.erase(m_connections.begin() + k);
                    break;
                }
            }
        }
        fflush(stdout);
    }
}

void CTestServer::Accept()
{
    const int fd = accept(m_listenFd, nullptr, nullptr);
    if (fd < 0)
        return;
    int one = 1;
    // Turns off Nagle's algorithm, so small packets go out at once instead of waiting for earlier
    // data to be acknowledged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    SConnection c;
    c.fd = fd;
    m_connections.push_back(c);
    printf("testserver: connection %d accepted\n", fd);
}

// Returns false when the connection is to be closed. One recv may bring part of a frame or several
// frames, so the bytes are appended to c.in and the loop takes out as many whole frames as it
// holds.
bool CTestServer::OnReadable(SConnection& c)
{
    uint8_t buffer[65536];
    const ssize_t n = recv(c.fd, buffer, sizeof(buffer), 0);
    // Zero means the client closed its side, a negative value an error; both end the connection.
    if (n <= 0)
        return false;
    c.in.insert(c.in.end(), buffer, buffer + n);
    while (c.in.size() >= crypt::FRAME_HEAD_SIZE)
    {
        const uint32_t total = ReadLE16(c.in.data());
        const uint32_t length = ReadLE16(c.in.data() + 2);
        // The head states the total with the head included and the cipher length without it, and
        // the two must agree. The cipher text comes in whole 16-byte blocks and is never empty. A
        // wrong head ends the connection, as the start of the next frame can no longer be found.
        if (total != crypt::FRAME_HEAD_SIZE + length || length == 0 || length % 16 != 0 ||
            length > crypt::MAX_ENCRYPT_SIZE)
        {
            printf("testserver: bad frame head (total %u, cipher length %u)\n", total, length);
            return false;
        }
        // The rest of the frame is still on its way; what has come stays in c.in for the next
        // call.
        if (c.in.size() < total)
            break;
        const bool keep = OnFrame(c, c.in.data() + crypt::FRAME_HEAD_SIZE, length);
        // Erased only after OnFrame, which reads the cipher text straight from this buffer.
        c.in.erase(c.in.begin(), c.in.begin() + total);
        if (!keep)
            return false;
    }
    return true;
}

bool CTestServer::OnFrame(SConnection& c, const uint8_t* cipherText, uint32_t length)
{
    std::vector<uint8_t> plain(length);
    // A new cipher for each frame, so no chaining state carries over from the one before.
    crypt::CCipher cipher;
    cipher.Initialize(crypt::Rijndael::Decrypt, m_key.bytes, crypt::Rijndael::Key16Bytes);
    cipher.Decrypt(cipherText, plain.data(), length);

    // The frame check guarantees at least 16 bytes, so the id and the size field can be read
    // before the size is known.
    const uint16_t id = ReadLE16(plain.data());
    const PACKET_INFO* info = CClientServerPacketTable::Instance().Find(id);
    if (info == nullptr || info->id == 0)
    {
        printf("testserver: decrypted an unregistered packet id %u\n", id);
        return false;
    }
    // For a fixed packet the table holds the exact size. For a variable one it is the minimum, and
    // the real size stands in bytes 2 and 3.
    uint32_t size = info->size;
    if (info->variable)
        size = ReadLE16(plain.data() + 2);
    // The padding must be exactly what rounding up to a block gives: a packet of 40 bytes belongs
    // in 48 bytes of cipher text, and a frame of 64 is refused.
    if (size < info->size || size > length || crypt::RoundUp16(size) != length)
    {
        printf("testserver: packet %u has %u bytes in a frame of %u\n", id, size, length);
        return false;
    }
    const bool keep = OnPacket(c, plain.data(), size);
    // The plain text may hold a password.
    memset(plain.data(), 0, plain.size());
    return keep;
}

// The order matters: the built-in answer goes out first, then the scenario steps, then the world's
// packets. If Answer returns false the other two are skipped.
bool CTestServer::OnPacket(SConnection& c, const uint8_t* packet, uint32_t size)
{
    RecordReceived(packet, size);
    const bool keep = Answer(c, packet, size);
    if (keep)
        PlayPacketSteps(c, ReadLE16(packet));
    // Answer may have just created the world, for packet 60, or entered it, for packet 102; that
    // same packet is then handed to the world as well.
    if (keep && c.world)
    {
        CTestWorld::Packets out;
        c.world->Answer(packet, size, ServerClock(), out);
        SendAll(c, out);
    }
    return keep;
}

std::vector<uint8_t> CTestServer::MakeZoneLoad(const SConnection& c, const std::string& name, uint32_t area) const
{
    // Looked up with find because operator[] would insert an account and cannot be used in a const
    // method. An unknown account or slot falls back to an all-zero record, static so that the
    // reference stays valid.
    const auto found = m_characters.find(c.account);
    static const std::vector<uint8_t> kNoRecord(220, 0);
    const std::vector<uint8_t>& record = found != m_characters.end() && c.characterSlot < found->second.size()
                                             ? found->second[c.characterSlot]
                                             : kNoRecord;
    std::vector<uint8_t> zone = Packet(101, 334);
    WriteLE32(&zone[2], area);     // area index
    WriteLEF32(&zone[14], 100.0f); // start position
    WriteLEF32(&zone[18], 200.0f);
    WriteLEF32(&zone[22], 10.0f);
    WriteLEF32(&zone[26], 0.0f); // start direction
    WriteLEF32(&zone[30], 1.0f);
    WriteLEF32(&zone[34], 0.0f);
    // The status record's speeds: run, walk, back, swim, swim back.
    const float speeds[5] = {45.0f, 23.0f, 23.0f, 35.0f, 20.0f};
    // The five values lie 8 bytes apart from offset 166: 166, 174, 182, 190 and 198.
    for (int i = 0; i < 5; ++i)
        WriteLEF32(&zone[42 + 124 + 8 * i], speeds[i]);
    PutText(zone, 218, name, 27);
    // The tribe, gender, head parts and colours chosen at the creation, and what the character
    // wears, which every equipment slot of the look takes (nothing: -1, the empty parts).
    FillZoneEntryLook(zone, record);
    zone[250] = 1; // life job
    zone[251] = 2; // combat job
    zone[257] = 1; // job class: combat
    // The player's transparency and model scale: opaque, at its own size.
    WriteLEF32(&zone[266], 1.0f);
    WriteLEF32(&zone[270], 1.0f);
    PutText(zone, 274, "Testers", 51);
    // Runs last, so whatever the world writes into the packet stands over the values set above.
    if (c.world)
        c.world->FillZoneEntry(zone);
    return zone;
}

// Returns false when the connection must be closed afterwards. An id without a case gets no
// built-in answer but still reaches the scenario and the world.
bool CTestServer::Answer(SConnection& c, const uint8_t* packet, uint32_t size)
{
    const uint16_t id = ReadLE16(packet);
    printf("testserver: decrypted packet %u (%u bytes)\n", id, size);
    // Packet 53 is left out of the dump because it carries the password.
    if (m_bDump && id != 53)
    {
        std::string hex;
        char b[4];
        for (uint32_t i = 0; i < size; ++i)
        {
            snprintf(b, sizeof(b), "%02x", packet[i]);
            hex += b;
        }
        printf("testserver: bytes %u %s\n", id, hex.c_str());
    }
    switch (id)
    {
    case 53: {
        // The account lies at bytes 6 to 30, the password at 32 to 56 and the version at 58. Only
        // the password's length is printed.
        c.account = GetText(packet + 6, 25);
        const size_t passwordLength = strnlen(reinterpret_cast<const char*>(packet + 32), 25);
        printf("testserver: login request: account \"%s\", a password of %zu characters, version %u\n",
               c.account.c_str(), passwordLength, ReadLE32(packet + 58));
        // A configured error takes precedence over a fault mode; 0 is a valid error number, and a
        // negative value turns this off.
        if (m_errorOnLogin >= 0)
        {
            std::vector<uint8_t> error = Packet(7, 4);
            WriteLE16(&error[2], static_cast<uint32_t>(m_errorOnLogin));
            Send(c, error);
            printf("testserver: server error %d sent\n", m_errorOnLogin);
            return true;
        }
        if (m_fault != EFaultMode::None)
        {
            SendFault(c);
            // These two faults end with a closed connection; after the others it stays open, so
            // the client's own reaction can be seen.
            return m_fault != EFaultMode::CloseMidPacket && m_fault != EFaultMode::RandomBytes;
        }
        std::vector<uint8_t> result = Packet(54, 10);
        WriteLE32(&result[2], 2); // logged in
        Send(c, result);
        if (m_hostile && m_characters[c.account].empty())
        {
            // The hostile play starts at the zone: every account has a character to enter with.
            std::vector<uint8_t> record(220, 0);
            PutText(record, 68, "Hostile", 28);
            WriteLE32(&record[96], 1); // the sample's human woman
            record[102] = 1;
            m_characters[c.account].push_back(record);
        }
        SendCharacterList(c);
        return true;
    }
    case 56: {
        const std::string name = GetText(packet + 2, 26);
        printf("testserver: character creation: \"%s\", tribe %d\n", name.c_str(),
               static_cast<int>(ReadLE32(packet + 28)));
        std::vector<uint8_t> record = CharacterRecordOfCreation(packet);
        m_characters[c.account].push_back(record);
        std::vector<uint8_t> created = Packet(57, 222);
        // The reply is the 2-byte id and the 220-byte record, 222 in all, so the record may not be
        // longer than 220 bytes.
        memcpy(&created[2], record.data(), record.size());
        Send(c, created);
        return true;
    }
    case 58: {
        auto& list = m_characters[c.account];
        const uint8_t slot = packet[2];
        printf("testserver: character deletion: slot %u\n", slot);
        // Characters behind the erased one move down a slot. A slot beyond the list removes
        // nothing, yet the reply is sent all the same.
        if (slot < list.size())
            list.erase(list.begin() + slot);
        std::vector<uint8_t> deleted = Packet(59, 3);
        deleted[2] = slot;
        Send(c, deleted);
        return true;
    }
    case 60: {
        const uint8_t slot = packet[2];
        const auto& list = m_characters[c.account];
        printf("testserver: game start: slot %u\n", slot);
        // A slot without a character gets no zone packet, and the connection stays open.
        if (slot >= list.size())
            return true;
        c.characterName = GetText(&list[slot][68], 28);
        // The slot and the world must be set before MakeZoneLoad, which reads both from the
        // connection. Each game start gets a new world.
        c.characterSlot = slot;
        if (m_bWorld)
            c.world = std::make_shared<CTestWorld>(m_worldSettings, m_ground);
        Send(c, MakeZoneLoad(c, c.characterName, 1));
        return true;
    }
    case 102: {
        std::vector<uint8_t> enter = Packet(103, 10);
        // The 64-bit id goes out as two little-endian halves, the low one first.
        c.playerId = m_nextObjectId++;
        WriteLE32(&enter[2], static_cast<uint32_t>(c.playerId));
        WriteLE32(&enter[6], static_cast<uint32_t>(c.playerId >> 32));
        Send(c, enter);
        std::vector<uint8_t> time = Packet(104, 6);
        WriteLE32(&time[2], ServerClock());
        Send(c, time);
        c.inZone = true;
        c.zoneEntryTick = ServerClock();
        // Cleared at each zone entry, so the timed steps play again from the start, counted from
        // the new entry tick.
        c.timedSent.assign(m_scenario.size(), false);
        if (c.world)
        {
            CTestWorld::Packets out;
            c.world->Enter(c.playerId, c.characterName, ServerClock(), out);
            SendAll(c, out);
        }
        if (m_hostile)
            StartHostile(c);
        return true;
    }
    case 110: {
        printf("testserver: the client goes to the lobby\n");
        // Stops the timed steps and the world's updates for this connection until the next packet
        // 102.
        c.inZone = false;
        return true;
    }
    case 106: {
        std::vector<uint8_t> pong = Packet(107, 6);
        // Echoes the four bytes of the request, so the client can match the reply to it.
        WriteLE32(&pong[2], ReadLE32(packet + 2));
        Send(c, pong);
        return true;
    }
    default: return true;
    }
}

// For an untimed step the trigger is a packet id. No sent mark is kept, so the step plays again
// each time that packet arrives.
void CTestServer::PlayPacketSteps(SConnection& c, uint16_t id)
{
    for (const SScenarioStep& step : m_scenario)
        if (!step.timed && step.trigger == id)
            PlayStep(c, step);
}

// Plays what is due on connections inside a zone and returns the milliseconds to the nearest
// deadline, or -1 if nothing is pending. Run uses that as its poll time-out.
int CTestServer::PlayTimedSteps()
{
    int wait = -1;
    const uint32_t now = ServerClock();
    for (SConnection& c : m_connections)
    {
        if (!c.inZone)
            continue;
        if (c.world)
        {
            CTestWorld::Packets out;
            c.world->Update(now, out);
            SendAll(c, out);
            const int left = c.world->MillisecondsToNext(now);
            if (left >= 0)
                wait = wait < 0 ? left : std::min(wait, left);
        }
        // Unsigned subtraction gives the right distance even when the clock has wrapped in
        // between.
        const uint32_t elapsed = now - c.zoneEntryTick;
        for (size_t i = 0; i < m_scenario.size() && i < c.timedSent.size(); ++i)
        {
            const SScenarioStep& step = m_scenario[i];
            if (!step.timed || c.timedSent[i])
                continue;
            if (step.trigger <= elapsed)
            {
                // Marked before playing, so a step that cannot be built is reported once and not
                // tried again every round.
                c.timedSent[i] = true;
                PlayStep(c, step);
                // A step may end the zone (the lobby): the rest waits for the next entry.
                if (!c.inZone)
                    break;
            }
            else
            {
                // A step at 5000 with 3200 elapsed leaves 1800, so the poll sleeps at most that
                // long.
                const int left = static_cast<int>(step.trigger - elapsed);
                wait = wait < 0 ? left : std::min(wait, left);
            }
        }
    }
    fflush(stdout);
    return wait;
}

void CTestServer::PlayStep(SConnection& c, const SScenarioStep& step)
{
    // Handled here and not by the packet builder because the list comes from the account's
    // characters, which the scenario context does not carry.
    if (step.builder == "character_list")
    {
        printf("testserver: scenario line %d: character_list\n", step.line);
        SendCharacterList(c);
        return;
    }
    SScenarioContext context;
    context.playerId = c.playerId;
    context.playerName = c.characterName;
    context.serverTime = ServerClock();
    std::vector<uint8_t> packet;
    std::string error;
    // A step that cannot be built is reported with its scenario line and skipped; the connection
    // and the later steps go on.
    if (!BuildScenarioPacket(step, context, packet, error))
    {
        printf("testserver: scenario line %d: %s not sent: %s\n", step.line, step.builder.c_str(), error.c_str());
        return;
    }
    printf("testserver: scenario line %d: %s\n", step.line, step.builder.c_str());
    Send(c, packet);
}

void CTestServer::SendAll(SConnection& c, const CTestWorld::Packets& packets)
{
    for (const std::vector<uint8_t>& packet : packets)
        Send(c, packet);
}

void CTestServer::SendCharacterList(SConnection& c)
{
    const auto& list = m_characters[c.account];
    // Five bytes of head (id, total size, count) and 220 per character: two characters make 445
    // bytes. Each stored record must hold at least 220 bytes for the copy below.
    std::vector<uint8_t> p = Packet(55, static_cast<uint32_t>(5 + 220 * list.size()));
    WriteLE16(&p[2], static_cast<uint32_t>(p.size()));
    p[4] = static_cast<uint8_t>(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        memcpy(&p[5 + 220 * i], list[i].data(), 220);
    Send(c, p);
}

// Sends the malformed packet in place of the login result. It does not close the connection
// itself; Answer's return value decides that.
void CTestServer::SendFault(SConnection& c)
{
    switch (m_fault)
    {
    case EFaultMode::CloseMidPacket: {
        std::vector<uint8_t> result = Packet(54, 10);
        WriteLE32(&result[2], 2);
        // Keeps 5 of the 10 bytes, so the stream breaks off inside the 4-byte result.
        result.resize(5);
        Send(c, result);
        printf("testserver: fault: closed in the middle of a packet\n");
        break;
    }
    case EFaultMode::OversizeLength: {
        // All 24577 bytes are really sent and the size field agrees with them, so the length
        // itself is the fault.
        std::vector<uint8_t> notice = Packet(10, 0x6001);
        WriteLE16(&notice[2], 0x6001);
        Send(c, notice);
        printf("testserver: fault: a packet of 0x6001 bytes\n");
        break;
    }
    case EFaultMode::VariableSizeZero: {
        // Bytes 2 and 3 keep the zero from Packet, so the stated size is smaller than the head
        // that holds it.
        std::vector<uint8_t> list = Packet(55, 5);
        Send(c, list);
        printf("testserver: fault: a variable packet with size 0\n");
        break;
    }
    case EFaultMode::UnknownId: {
        Send(c, Packet(4000, 16));
        printf("testserver: fault: unknown packet id 4000\n");
        break;
    }
    case EFaultMode::RandomBytes: {
        // The fixed seed yields the same bytes in every run, so a failure can be repeated.
        std::mt19937 random(7);
        std::vector<uint8_t> bytes(4096);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        Send(c, bytes);
        printf("testserver: fault: random bytes\n");
        break;
    }
    case EFaultMode::BadCount: {
        std::vector<uint8_t> list = Packet(55, 5 + 220);
        WriteLE16(&list[2], 5 + 220);
        // The packet has room for one record of 220 bytes but claims five, which would take 1105
        // bytes.
        list[4] = 5;
        Send(c, list);
        printf("testserver: fault: a character count beyond the packet\n");
        break;
    }
    case EFaultMode::None:
    case EFaultMode::Silent: break;
    }
}

// Writes the packet as it is, without frame or encryption. The packet must hold at least 2 bytes,
// because its id is read for the printout.
void CTestServer::Send(SConnection& c, const std::vector<uint8_t>& packet)
{
    // A held packet is neither sent nor recorded here.
    if (HoldForStall(c, packet))
        return;
    size_t sent = 0;
    while (sent < packet.size())
    {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = send(c.fd, packet.data() + sent, packet.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
        {
            if (n < 0 && errno == EINTR)
                continue;
            // Gives up without closing, and the packet is left out of the record, which holds only
            // packets written in full.
            return;
        }
        sent += static_cast<size_t>(n);
    }
    if (m_record != nullptr)
    {
        fwrite(packet.data(), 1, packet.size(), m_record);
        fflush(m_record);
    }
    printf("testserver: sent packet %u (%zu bytes)\n", ReadLE16(packet.data()), packet.size());
}
