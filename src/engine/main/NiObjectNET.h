#pragma once

#include "engine/main/NiExtraData.h"
#include "engine/main/NiFixedString.h"
#include "engine/main/NiObject.h"
#include "engine/main/NiTimeController.h"

#include <atomic>

NiSmartPointer(NiObjectNET);

// Base of every engine object with a name, a controller chain and extra data.
class NiObjectNET : public NiObject
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    NiObjectNET();
    ~NiObjectNET() override;

    void ProcessClone(NiCloningProcess& kCloning) override;
    void PostLinkObject(NiStream& kStream) override;

    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& kName) { m_kName = kName; }

    // Extra data, kept sorted by name handle.
    bool AddExtraData(NiExtraData* pkExtra);
    bool AddExtraData(const NiFixedString& kName, NiExtraData* pkExtra);
    NiExtraData* GetExtraData(const NiFixedString& kName) const;
    bool RemoveExtraData(const NiFixedString& kName);
    void RemoveExtraDataAt(unsigned int uiIndex);
    void RemoveAllExtraData();
    void SetExtraDataSize(unsigned int uiSize);
    unsigned int GetExtraDataSize() const { return m_usExtraDataSize; }
    NiExtraData* GetExtraDataAt(unsigned int uiIndex) const
    {
        return uiIndex < m_usExtraDataSize ? m_ppkExtra[uiIndex] : nullptr;
    }

    // Controller chain.
    NiTimeController* GetControllers() const { return m_spControllers; }
    void SetControllers(NiTimeController* pkController) { SetControllerHead(pkController); }
    void PrependController(NiTimeController* pkController);
    void RemoveController(NiTimeController* pkController);
    NiTimeController* GetController(const NiRTTI* pkRTTI) const;

    // Moves whenever the chain of controllers of a property, any property, becomes empty or
    // stops being empty (never 0): an object that keeps whether any of its properties has
    // controllers looks again only when this moved.
    static unsigned int GetPropertyControllerRevision()
    {
        return ms_uiPropertyControllerRevision.load(std::memory_order_acquire);
    }

    static void SetDefaultCopyType(int eCopyType);
    static int GetDefaultCopyType();
    static void SetDefaultAppendCharacter(char cAppend);
    static char GetDefaultAppendCharacter();

protected:
    void CopyMembers(NiObjectNET* pkDest, NiCloningProcess& kCloning);
    bool InsertExtraData(NiExtraData* pkExtra);
    int FindExtraData(const NiFixedString& kName) const;
    // Every change of the head of the controller chain comes through here.
    void SetControllerHead(NiTimeController* pkController);

    NiFixedString m_kName;
    NiTimeControllerPtr m_spControllers;
    NiExtraData** m_ppkExtra;
    uint16_t m_usExtraDataSize;
    uint16_t m_usMaxSize;

    static std::atomic<unsigned int> ms_uiPropertyControllerRevision;
};
