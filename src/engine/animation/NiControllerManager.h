#pragma once
// The time controller on the root of an animated model. It owns the model's sequences under
// their names, binds them to the objects they animate through an object palette, updates them
// all when the scene updates its controllers (so that the blend interpolators mix whatever is
// active) and starts the transitions between two sequences: blend, morph and cross-fade.
#include "engine/animation/NiControllerSequence.h"
#include "engine/main/NiAVObjectPalette.h"
#include "engine/main/NiTStringMap.h"
#include "engine/main/NiTimeController.h"

#include <vector>

NiSmartPointer(NiControllerManager);

class NiControllerManager : public NiTimeController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiControllerManager);

public:
    NiControllerManager();
    NiControllerManager(NiAVObject* pkTarget, bool bCumulativeAnimations);
    ~NiControllerManager() override;

    bool AddSequence(NiControllerSequence* pkSequence, const char* pcName = nullptr, bool bBindToTarget = true);
    NiControllerSequencePtr RemoveSequence(NiControllerSequence* pkSequence);
    NiControllerSequence* GetSequenceByName(const char* pcName) const;
    // Slots in order; a removed sequence leaves its slot empty.
    unsigned int GetSequenceSlotCount() const { return static_cast<unsigned int>(m_kSequences.size()); }
    NiControllerSequence* GetSequenceAt(unsigned int ui) const
    {
        return ui < m_kSequences.size() ? static_cast<NiControllerSequence*>(m_kSequences[ui]) : nullptr;
    }
    unsigned int GetSequenceCount() const;
    void DeactivateAll(float fEaseOutTime = 0.0f);

    bool CrossFade(NiControllerSequence* pkSource, NiControllerSequence* pkDestination, float fDuration,
                   char cPriority = 0, bool bStartOver = false, float fWeight = 1.0f,
                   NiControllerSequence* pkTimeSyncSeq = nullptr);
    bool Morph(NiControllerSequence* pkSource, NiControllerSequence* pkDestination, float fDuration, char cPriority = 0,
               float fSourceWeight = 1.0f, float fDestWeight = 1.0f);
    bool BlendFromSequence(NiControllerSequence* pkSource, NiControllerSequence* pkDestination, float fDuration,
                           const char* pcDestTextKey = nullptr, char cPriority = 0, float fSourceWeight = 1.0f,
                           float fDestWeight = 1.0f, NiControllerSequence* pkTimeSyncSeq = nullptr);

    NiAVObjectPalette* GetObjectPalette() const { return m_spObjectPalette; }
    void SetObjectPalette(NiAVObjectPalette* pkPalette) { m_spObjectPalette = pkPalette; }
    bool GetCumulative() const { return m_bCumulative; }

    void Update(float fTime) override;
    bool IsTargetTypeValid(NiObjectNET* pkTarget) const override;
    void PostLinkObject(NiStream& kStream) override;
    void ProcessClone(NiCloningProcess& kCloning) override;

protected:
    unsigned int FindSlot(const NiControllerSequence* pkSequence) const;
    // Takes a sequence into the first empty slot (or a new one) and names it in the map.
    void StoreSequence(NiControllerSequence* pkSequence);

    // The slots whose sequences are not inactive, in slot order, as they were at the activity
    // revision and slot revision kept (an update visits those alone while both hold).
    void KeepPlayingSlots(unsigned int uiActivityRevision);
    // The update of the slots from ui on, as the slots hold them now.
    void UpdateSlotsFrom(size_t ui, float fTime);

    std::vector<NiControllerSequencePtr> m_kSequences;
    std::vector<unsigned int> m_kPlayingSlots;
    unsigned int m_uiSlotRevision = 0;
    unsigned int m_uiPlayingSlotRevision = 0;
    unsigned int m_uiPlayingActivityRevision = 0;
    bool m_bPlayingSlotsKept = false;
    NiTStringPointerMap<unsigned int> m_kIndexMap;
    bool m_bCumulative;
    NiAVObjectPalettePtr m_spObjectPalette;
    unsigned int m_uiLoadedLinks;
};
