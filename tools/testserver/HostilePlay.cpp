// The test server's side of the hostile play: when each connection's next action is due, what
// it sends, the stalls that hold every byte back, the disconnects, and the log of all of it.
#include "TestServer.h"

#include "common/ClientServerPacketTable.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

namespace
{
uint32_t HostileClock()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

bool HostileDue(uint32_t now, uint32_t at)
{
    return static_cast<int32_t>(now - at) >= 0;
}
} // namespace

void CTestServer::SetHostile(uint32_t seconds, uint32_t seed, bool casesOnly, bool randomOnly)
{
    m_hostile = std::make_unique<CHostilePlan>(CClientServerPacketTable::Instance(), seed);
    m_hostile->SetCasesOnly(casesOnly);
    if (randomOnly)
        m_hostile->SkipCases();
    m_hostileCasesOnly = casesOnly;
    m_hostileSeconds = seconds;
    printf("testserver: hostile: %u s from the first zone entry, seed %u, %zu registered ids in %zu families%s\n",
           seconds, seed, m_hostile->GetIdCount(), m_hostile->GetFamilies().size(),
           casesOnly ? ", the cases only" : "");
}

void CTestServer::StartHostile(SConnection& c)
{
    const uint32_t now = HostileClock();
    if (!m_hostileStarted)
    {
        m_hostileStarted = true;
        m_hostileEnd = now + m_hostileSeconds * 1000u;
    }
    if (m_hostileEnded)
    {
        printf("testserver: hostile: connection %d entered the zone after the end: served normally\n", c.fd);
        return;
    }
    c.hostile = true;
    // The client's world polls from its 24th frame on: give it a moment to come into the zone.
    c.hostileNext = now + 500;
    printf("testserver: hostile: connection %d entered the zone\n", c.fd);
}

bool CTestServer::HoldForStall(SConnection& c, const std::vector<uint8_t>& packet)
{
    if (c.stallUntil == 0 || HostileDue(HostileClock(), c.stallUntil))
        return false;
    c.held.insert(c.held.end(), packet.begin(), packet.end());
    return true;
}

void CTestServer::SendRaw(SConnection& c, const std::vector<uint8_t>& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        const ssize_t n = send(c.fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
        {
            if (n < 0 && errno == EINTR)
                continue;
            return;
        }
        sent += static_cast<size_t>(n);
    }
}

int CTestServer::PlayHostile()
{
    const uint32_t now = HostileClock();
    // Only the cases: the play ends once the last one is sent and its gap has passed.
    bool casesOver = false;
    if (m_hostileCasesOnly && m_hostileStarted && m_hostile->GetCasesDone())
    {
        casesOver = true;
        for (const SConnection& c : m_connections)
            casesOver = casesOver && (!c.hostile || HostileDue(now, c.hostileNext));
    }
    // The random play's seconds count from the end of the cases: on a loaded machine the floods
    // alone can take a good part of a minute to be read.
    if (!m_hostileCasesOnly && m_hostileStarted && !m_hostileRandomTimed && m_hostile->GetCasesDone())
    {
        m_hostileRandomTimed = true;
        m_hostileEnd = now + m_hostileSeconds * 1000u;
    }
    if (m_hostileStarted && !m_hostileEnded && (HostileDue(now, m_hostileEnd) || casesOver))
    {
        m_hostileEnded = true;
        std::string missing;
        for (uint32_t family : m_hostile->GetFamilies())
            if (m_hostile->GetFamiliesSent().count(family) == 0)
                missing.append(" ").append(std::to_string(family));
        printf("testserver: hostile: ended: %llu packets made, %zu of %zu ids, %zu of %zu families%s%s\n",
               static_cast<unsigned long long>(m_hostile->GetPacketsMade()), m_hostile->GetIdsSent(),
               m_hostile->GetIdCount(), m_hostile->GetFamiliesSent().size(), m_hostile->GetFamilies().size(),
               missing.empty() ? "" : ", missing:", missing.c_str());
        for (SConnection& c : m_connections)
            c.hostile = false;
    }
    int wait = -1;
    for (SConnection& c : m_connections)
    {
        if (c.stallUntil != 0 && HostileDue(now, c.stallUntil))
        {
            c.stallUntil = 0;
            std::vector<uint8_t> held;
            held.swap(c.held);
            printf("testserver: hostile: connection %d: stall over, %zu bytes held sent\n", c.fd, held.size());
            SendRaw(c, held);
        }
        if (!c.hostile || c.dropNow)
            continue;
        if (HostileDue(now, c.hostileNext) && c.stallUntil == 0)
            PlayHostileAction(c, now);
        const uint32_t next = c.stallUntil != 0 ? c.stallUntil : c.hostileNext;
        const int left = HostileDue(now, next) ? 0 : static_cast<int>(next - now);
        wait = wait < 0 ? left : std::min(wait, left);
    }
    fflush(stdout);
    return wait;
}

void CTestServer::PlayHostileAction(SConnection& c, uint32_t now)
{
    const SHostileAction action = m_hostile->Next();
    printf("testserver: hostile: connection %d: %s\n", c.fd, action.description.c_str());
    SendRaw(c, action.bytes);
    c.hostileNext = now + action.gapMs;
    switch (action.kind)
    {
    case SHostileAction::Stall:
        c.stallUntil = now + action.stallMs;
        c.held = action.rest;
        c.hostileNext = c.stallUntil + action.gapMs;
        break;
    case SHostileAction::Disconnect: c.dropNow = true; break;
    case SHostileAction::ZoneLoad:
        Send(c, MakeZoneLoad(c, action.zoneName.empty() ? c.characterName : action.zoneName, action.zoneArea));
        break;
    case SHostileAction::Burst:
    case SHostileAction::Flood: break;
    }
}
