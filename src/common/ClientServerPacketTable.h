#pragma once
// The table of the client-server protocol (461 ids) and the program's one instance of it.
#include "common/PacketTable.h"

class CClientServerPacketTable : public CPacketTable
{
public:
    void RegisterAll() override;

    // The program's one table, constructed during static initialisation.
    static CClientServerPacketTable& Instance();

private:
    void CheckDefinitions() const;
};
