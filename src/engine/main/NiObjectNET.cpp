/*
 * Keeps an object's extra data and controller chain, and carries both through cloning, streaming
 * and comparison. The array holds one counted reference per entry; both AddExtraData overloads end
 * in InsertExtraData, whose ordering the binary search in FindExtraData depends on. A change of
 * the chain's head may also move a counter shared by all properties. Loading runs in steps, since
 * links are read as IDs first: LoadBinary, LinkObject, then PostLinkObject. Saving needs
 * RegisterStreamables before SaveBinary, and the two must agree on which entries are streamable.
 */
#include "engine/main/NiObjectNET.h"

#include "engine/main/NiProperty.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTimeController.h"
#include "engine/main/NiVertWeightsExtraData.h"
#include "engine/main/NiViewerStrings.h"

#include <cstdio>
#include <cstring>

NiImplementRTTI(NiObjectNET, NiObject);

// Defined elsewhere and shared by all objects. CopyMembers does not read them: it takes the copy
// type and the character from the cloning process it is given.
extern int g_iNiDefaultCopyType;
extern char g_cNiDefaultAppendChar;

NiObjectNET::NiObjectNET() : m_ppkExtra(nullptr), m_usExtraDataSize(0), m_usMaxSize(0)
{}

NiObjectNET::~NiObjectNET()
{
    RemoveAllExtraData();
}

void NiObjectNET::SetDefaultCopyType(int eCopyType)
{
    g_iNiDefaultCopyType = eCopyType;
}

int NiObjectNET::GetDefaultCopyType()
{
    return g_iNiDefaultCopyType;
}

void NiObjectNET::SetDefaultAppendCharacter(char cAppend)
{
    g_cNiDefaultAppendChar = cAppend;
}

char NiObjectNET::GetDefaultAppendCharacter()
{
    return g_cNiDefaultAppendChar;
}

// ---------------------------------------------------------------------------
// Extra data

bool NiObjectNET::AddExtraData(NiExtraData* pkExtra)
{
    if (!pkExtra)
        return false;
    // An entry without a name gets one from its class and the current count, because the array is
    // ordered and searched by name. A class "NiStringExtraData" added to an empty array becomes
    // "NiStringED000".
    if (!pkExtra->GetName().Exists())
    {
        const char* pcClass = pkExtra->GetRTTI()->GetName();
        if (pcClass && pcClass[0])
        {
            char acName[256];
            const char* pcFound = strstr(pcClass, "ExtraData");
            // The prefix is 0 when "ExtraData" is missing or starts the class name, which leaves
            // just the suffix, such as "ED000".
            size_t stPrefix = (pcFound && pcFound != pcClass) ? static_cast<size_t>(pcFound - pcClass) : 0;
            // 200 characters, five of suffix and the terminator stay within the 256 bytes of
            // acName.
            if (stPrefix > 200)
                stPrefix = 200;
            memcpy(acName, pcClass, stPrefix);
            // The suffix is cut to five characters: it is formatted into six bytes.
            char acSuffix[16];
            snprintf(acSuffix, sizeof(acSuffix), "ED%03u", static_cast<unsigned int>(m_usExtraDataSize));
            acSuffix[5] = '\0';
            strcpy(acName + stPrefix, acSuffix);
            pkExtra->SetName(acName);
        }
    }
    return InsertExtraData(pkExtra);
}

bool NiObjectNET::AddExtraData(const NiFixedString& kName, NiExtraData* pkExtra)
{
    if (!kName.Exists() || !pkExtra)
        return false;
    // An entry that already has a different name is refused, not renamed: it may sit in another
    // object's array, ordered there by that name.
    if (pkExtra->GetName().Exists() && pkExtra->GetName() != kName)
        return false;
    if (!pkExtra->GetName().Exists())
        pkExtra->SetName(kName);
    return InsertExtraData(pkExtra);
}

bool NiObjectNET::InsertExtraData(NiExtraData* pkExtra)
{
    // The counts are 16-bit: a full array refuses further entries.
    if (m_usExtraDataSize == 0xFFFF)
        return false;
    // The array's own reference, given back by RemoveExtraDataAt, or below when the name is a
    // duplicate.
    pkExtra->IncRefCount();
    if (!m_ppkExtra)
    {
        SetExtraDataSize(1);
    }
    else if (m_usExtraDataSize == m_usMaxSize)
    {
        // Capacity grows 1, 3, 7, 15 and so on; 32767 leads exactly to 65535, the largest value
        // the 16-bit members hold.
        unsigned int uiNew = m_usMaxSize * 2u + 1u;
        SetExtraDataSize(uiNew > 0xFFFF ? 0xFFFF : uiNew);
    }
    unsigned int uiPos = m_usExtraDataSize++;
    m_ppkExtra[uiPos] = pkExtra;
    for (unsigned int i = uiPos + 1; i < m_usMaxSize; i++)
        m_ppkExtra[i] = nullptr;

    // The new entry starts at the end and swaps places with its predecessor until that one has a
    // smaller handle. The order is that of the handle addresses, not of the alphabet.
    while (uiPos > 0)
    {
        NiExtraData* pkPrev = m_ppkExtra[uiPos - 1];
        // With handles 10, 20, 30 and a new 20, the entry has already passed 30 and stands at
        // index 2 when it meets its equal. Shifting the tail left puts 30 back at index 2 and
        // restores the old order.
        if (pkPrev->GetName().GetHandle() == pkExtra->GetName().GetHandle())
        {
            // Same name: take the new entry out again.
            for (unsigned int i = uiPos; i + 1 < m_usExtraDataSize; i++)
                m_ppkExtra[i] = m_ppkExtra[i + 1];
            m_ppkExtra[--m_usExtraDataSize] = nullptr;
            pkExtra->DecRefCount();
            return false;
        }
        if (pkPrev->GetName().GetHandle() < pkExtra->GetName().GetHandle())
            break;
        m_ppkExtra[uiPos - 1] = pkExtra;
        m_ppkExtra[uiPos] = pkPrev;
        uiPos--;
    }
    return true;
}

int NiObjectNET::FindExtraData(const NiFixedString& kName) const
{
    if (!kName.Exists())
        return -1;
    int iLow = 0;
    // Signed, so that an empty array gives -1 and the loop doesn't run.
    int iHigh = static_cast<int>(m_usExtraDataSize) - 1;
    while (iLow <= iHigh)
    {
        int iMid = (iLow + iHigh) / 2;
        // Names are compared by handle, not by text, so this must use the same order as
        // InsertExtraData. An entry's handle must not change while it is held, as nothing here
        // sorts the array again. Seven entries take at most three looks, for example at indexes 3,
        // 5 and 6.
        const char* pcMid = m_ppkExtra[iMid]->GetName().GetHandle();
        if (pcMid == kName.GetHandle())
            return iMid;
        if (pcMid < kName.GetHandle())
            iLow = iMid + 1;
        else
            iHigh = iMid - 1;
    }
    return -1;
}

NiExtraData* NiObjectNET::GetExtraData(const NiFixedString& kName) const
{
    int i = FindExtraData(kName);
    return i < 0 ? nullptr : m_ppkExtra[i];
}

bool NiObjectNET::RemoveExtraData(const NiFixedString& kName)
{
    int i = FindExtraData(kName);
    if (i < 0)
        return false;
    RemoveExtraDataAt(static_cast<unsigned int>(i));
    return true;
}

void NiObjectNET::RemoveExtraDataAt(unsigned int uiIndex)
{
    if (uiIndex >= m_usExtraDataSize)
        return;
    NiExtraData* pkExtra = m_ppkExtra[uiIndex];
    for (unsigned int i = uiIndex; i + 1 < m_usExtraDataSize; i++)
        m_ppkExtra[i] = m_ppkExtra[i + 1];
    m_ppkExtra[--m_usExtraDataSize] = nullptr;
    // Released last: this may destroy the entry, and by now the array no longer refers to it.
    pkExtra->DecRefCount();
}

void NiObjectNET::RemoveAllExtraData()
{
    // Taking entries from the back means that none has to be shifted. The null pointer and zero
    // sizes set afterwards let InsertExtraData start again with a fresh array.
    while (m_usExtraDataSize > 0)
        RemoveExtraDataAt(m_usExtraDataSize - 1u);
    NiMemFree(m_ppkExtra);
    m_ppkExtra = nullptr;
    m_usExtraDataSize = 0;
    m_usMaxSize = 0;
}

void NiObjectNET::SetExtraDataSize(unsigned int uiSize)
{
    if (uiSize == 0)
        return;
    if (uiSize > 0xFFFF)
        uiSize = 0xFFFF;
    // Sets the capacity, not the number of entries: a request for 2 while 5 are held becomes 5, so
    // no entry is lost.
    if (uiSize < m_usExtraDataSize)
        uiSize = m_usExtraDataSize;
    NiExtraData** ppkNew = static_cast<NiExtraData**>(NiMemAlloc(uiSize * sizeof(NiExtraData*)));
    if (!ppkNew)
        return;
    // The pointers move to the new array along with their references, so no count changes.
    for (unsigned int i = 0; i < uiSize; i++)
        ppkNew[i] = i < m_usExtraDataSize ? m_ppkExtra[i] : nullptr;
    NiMemFree(m_ppkExtra);
    m_ppkExtra = ppkNew;
    m_usMaxSize = static_cast<uint16_t>(uiSize);
}

// ---------------------------------------------------------------------------
// Controllers

std::atomic<unsigned int> NiObjectNET::ms_uiPropertyControllerRevision{1};

void NiObjectNET::SetControllerHead(NiTimeController* pkController)
{
    // Taken before the assignment, since the test below compares the chain before and after.
    // Replacing one controller by another, or null by null, leaves the counter alone.
    const bool bHad = m_spControllers != nullptr;
    m_spControllers = pkController;
    if (bHad == (pkController != nullptr) || !NiIsKindOf(NiProperty, this))
        return;
    // The head is stored before the counter moves, so a reader that acquires the new number also
    // sees that store. The step from 0xFFFFFFFF gives 0, and a second one goes on to 1.
    if (ms_uiPropertyControllerRevision.fetch_add(1, std::memory_order_acq_rel) + 1 == 0)
        ms_uiPropertyControllerRevision.fetch_add(1, std::memory_order_acq_rel);
}

void NiObjectNET::PrependController(NiTimeController* pkController)
{
    if (!pkController)
        return;
    // Linked before the head changes, so the old chain already hangs behind the new controller
    // when m_spControllers lets go of it.
    pkController->SetNext(m_spControllers);
    SetControllerHead(pkController);
}

void NiObjectNET::RemoveController(NiTimeController* pkController)
{
    if (!pkController || !m_spControllers)
        return;
    // Holds the controller while the chain drops it; otherwise it could be destroyed before its
    // next pointer is cleared below.
    NiTimeControllerPtr spKeep = pkController;
    if (m_spControllers == pkController)
    {
        SetControllerHead(pkController->GetNext());
        pkController->SetNext(nullptr);
        return;
    }
    // Unlinking behind the head never empties the chain, so SetControllerHead isn't needed here. A
    // controller that isn't in the chain is left untouched.
    for (NiTimeController* pkPrev = m_spControllers; pkPrev; pkPrev = pkPrev->GetNext())
    {
        if (pkPrev->GetNext() == pkController)
        {
            pkPrev->SetNext(pkController->GetNext());
            pkController->SetNext(nullptr);
            return;
        }
    }
}

NiTimeController* NiObjectNET::GetController(const NiRTTI* pkRTTI) const
{
    // The first match from the head wins, so among several of one kind a prepended controller
    // hides the earlier ones.
    for (NiTimeController* pk = m_spControllers; pk; pk = pk->GetNext())
    {
        if (pk->IsKindOf(pkRTTI))
            return pk;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Cloning

void NiObjectNET::CopyMembers(NiObjectNET* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);

    // An exact copy shares the name; a unique one gets the extra character, so "Box" with '$'
    // becomes "Box$" in 3 + 2 bytes. With any other copy type the destination's name isn't
    // touched.
    if (kCloning.m_eCopyType == NiCloningProcess::COPY_EXACT)
    {
        pkDest->SetName(m_kName);
    }
    else if (kCloning.m_eCopyType == NiCloningProcess::COPY_UNIQUE && m_kName.Exists())
    {
        unsigned int uiLength = m_kName.GetLength();
        char* pcName = static_cast<char*>(NiMemAlloc(uiLength + 2));
        if (pcName)
        {
            memcpy(pcName, m_kName.GetString(), uiLength);
            pcName[uiLength] = kCloning.m_cAppendChar;
            pcName[uiLength + 1] = '\0';
            pkDest->SetName(pcName);
            NiMemFree(pcName);
        }
    }

    for (unsigned int i = 0; i < m_usExtraDataSize; i++)
    {
        NiExtraData* pkExtra = m_ppkExtra[i];
        if (pkExtra->IsCloneable())
        {
            NiExtraData* pkClone = static_cast<NiExtraData*>(pkExtra->CreateClone(kCloning));
            pkDest->AddExtraData(pkClone);
        }
    }

    // Only the head is cloned at this level; the rest of the chain depends on the head's own
    // CreateClone.
    if (m_spControllers)
        pkDest->SetControllerHead(static_cast<NiTimeController*>(m_spControllers->CreateClone(kCloning)));
}

void NiObjectNET::ProcessClone(NiCloningProcess& kCloning)
{
    NiObject::ProcessClone(kCloning);
    // Visits every entry, including those that CopyMembers skipped as not cloneable.
    for (unsigned int i = 0; i < m_usExtraDataSize; i++)
        m_ppkExtra[i]->ProcessClone(kCloning);
    if (m_spControllers)
        m_spControllers->ProcessClone(kCloning);
}

// ---------------------------------------------------------------------------
// Streaming

void NiObjectNET::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    // The order name, extra data links, controller link is the file layout and must match
    // SaveBinary. LinkObject takes the IDs back in the same order.
    kStream.LoadFixedString(m_kName);
    kStream.ReadMultipleLinkIDs();
    kStream.ReadLinkID();
}

void NiObjectNET::LinkObject(NiStream& kStream)
{
    NiObject::LinkObject(kStream);
    unsigned int uiCount = kStream.GetNumberOfLinkIDs();
    // Reserves the room once, so the additions below need not grow the array step by step.
    SetExtraDataSize(uiCount);
    for (unsigned int i = 0; i < uiCount; i++)
    {
        // The ID is consumed even if it yields no object, which keeps the following ones in step.
        // AddExtraData sorts anew, since handle addresses differ from one run to the next and the
        // file's order says nothing about them.
        NiExtraData* pkExtra = static_cast<NiExtraData*>(kStream.GetObjectFromLinkID(&NiExtraData::ms_RTTI));
        if (pkExtra)
            AddExtraData(pkExtra);
    }
    SetControllerHead(static_cast<NiTimeController*>(kStream.GetObjectFromLinkID(&NiTimeController::ms_RTTI)));
}

void NiObjectNET::PostLinkObject(NiStream& kStream)
{
    NiObject::PostLinkObject(kStream);
    // A controller works on the object whose chain holds it; its target is a plain pointer, so
    // one naming another object would reach it after that one died with the stream.
    for (const NiTimeController* pk = m_spControllers; pk; pk = pk->GetNext())
    {
        if (pk->GetTarget() && pk->GetTarget() != this)
        {
            kStream.SetCorrupt("a controller names another object than its holder as its target.");
            return;
        }
    }
    unsigned int i = 0;
    while (i < m_usExtraDataSize)
    {
        // The index stays put after a removal, because the next entry has slid into this slot.
        // Classes derived from NiVertWeightsExtraData are kept.
        if (m_ppkExtra[i]->IsExactKindOf(&NiVertWeightsExtraData::ms_RTTI))
            RemoveExtraDataAt(i);
        else
            i++;
    }
}

bool NiObjectNET::RegisterStreamables(NiStream& kStream)
{
    if (!NiObject::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kName);
    for (unsigned int i = 0; i < m_usExtraDataSize; i++)
    {
        // The same test as in SaveBinary, so that each entry saved there as a link was registered
        // here.
        if (m_ppkExtra[i]->IsStreamable())
            m_ppkExtra[i]->RegisterStreamables(kStream);
    }
    if (m_spControllers)
        m_spControllers->RegisterStreamables(kStream);
    return true;
}

void NiObjectNET::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    kStream.SaveFixedString(m_kName);
    // The count precedes the links in the file, so the streamable entries are counted in a pass of
    // their own. Three entries with one not streamable give a 2 and two links.
    uint32_t uiCount = 0;
    for (unsigned int i = 0; i < m_usExtraDataSize; i++)
    {
        if (m_ppkExtra[i]->IsStreamable())
            uiCount++;
    }
    NiStreamSaveBinary(kStream, uiCount);
    for (unsigned int i = 0; i < m_usExtraDataSize; i++)
    {
        if (m_ppkExtra[i]->IsStreamable())
            kStream.SaveLinkID(m_ppkExtra[i]);
    }
    // The saved link names the first streamable controller, or null if the chain has none.
    NiTimeController* pkFirst = m_spControllers;
    while (pkFirst && !pkFirst->IsStreamable())
        pkFirst = pkFirst->GetNext();
    kStream.SaveLinkID(pkFirst);
}

bool NiObjectNET::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiObjectNET* pkOther = static_cast<NiObjectNET*>(pkObject);
    if (m_kName != pkOther->m_kName)
        return false;

    unsigned int i = 0;
    unsigned int j = 0;
    while (true)
    {
        // Entries that aren't streamable are passed over on both sides, so an object still equals
        // its reloaded copy that lacks them. The others are compared pairwise in handle order.
        while (i < m_usExtraDataSize && !m_ppkExtra[i]->IsStreamable())
            i++;
        while (j < pkOther->m_usExtraDataSize && !pkOther->m_ppkExtra[j]->IsStreamable())
            j++;
        bool bEndThis = i >= m_usExtraDataSize;
        bool bEndOther = j >= pkOther->m_usExtraDataSize;
        if (bEndThis || bEndOther)
        {
            // One side ran out while the other still has a streamable entry.
            if (bEndThis != bEndOther)
                return false;
            break;
        }
        if (!m_ppkExtra[i]->IsEqual(pkOther->m_ppkExtra[j]))
            return false;
        i++;
        j++;
    }

    // The loop below stops at the end of the shorter chain, so a difference in length has to be
    // caught first.
    unsigned int uiLength = m_spControllers ? m_spControllers->GetChainLength() : 0;
    unsigned int uiOtherLength = pkOther->m_spControllers ? pkOther->m_spControllers->GetChainLength() : 0;
    if (uiLength != uiOtherLength)
        return false;
    NiTimeController* pkA = m_spControllers;
    NiTimeController* pkB = pkOther->m_spControllers;
    for (; pkA && pkB; pkA = pkA->GetNext(), pkB = pkB->GetNext())
    {
        if (!pkA->IsEqual(pkB))
            return false;
    }
    return true;
}

void NiObjectNET::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiObjectNET::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringText("m_kName", m_kName.GetString()));
    for (unsigned int i = 0; i < m_usExtraDataSize; i++)
        m_ppkExtra[i]->GetViewerStrings(pkStrings);
    for (NiTimeController* pk = m_spControllers; pk; pk = pk->GetNext())
        pk->GetViewerStrings(pkStrings);
}
