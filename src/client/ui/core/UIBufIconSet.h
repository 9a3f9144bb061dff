#pragma once
// The grid of buff icons of the target and status windows: rows x columns slots, each a pulsing
// icon with an optional remaining-time label under it. Buffs are kept in arrival order; with
// more buffs than slots the newest are shown and the older ones wait. An icon blinks while its
// buff has less time left than the threshold.
#include "client/ui/core/UIControl.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class UIAlphaAniIcon;
class UIStaticText;

class UIBufIconSet : public UIControl
{
public:
    // Remaining time of a buff without end.
    static constexpr double ENDLESS_TIME = 4294967296.0;
    // Slots a layout may ask for at most (rows x columns).
    static constexpr int32_t MAX_SLOTS = 64;

    struct SSlot
    {
        bool inUse = false;
        int32_t slotNumber = 0;
        int32_t buffKey = -1;
        int32_t labelIndex = -1;
        UIAlphaAniIcon* icon = nullptr;
    };
    struct SBuffEntry
    {
        bool seen = false;
        int32_t buffKey = 0;
        int32_t slotNumber = 0;
        int32_t count = 0;
        double remaining = 0.0;
        std::string timeText;
        std::string picture;
        std::string tooltip;
    };

    ~UIBufIconSet() override;

    void CreateLuaObject() override;
    void Draw() override {}
    bool CheckHit(int x, int y) override;
    void LoadClassXml(TiXmlElement* element) override;
    void SaveXml(TiXmlElement* element) override;

    void SetBuff(const char* picture, const char* tooltip, int32_t buffKey, double remaining, int32_t count);
    void ClearSeen();
    void RemoveUnseen();
    void RemoveAll();

    const std::list<SBuffEntry*>& GetActiveBuffs() const { return m_listActiveBuff; }
    const std::vector<SSlot>& GetSlots() const { return m_slots; }
    const std::vector<UIStaticText*>& GetLabels() const { return m_labels; }
    int32_t GetSlotCount() const { return m_slotCount; }

    // The label text of a new remaining time, or false when the shown text stays.
    static bool FormatRemainingTime(double oldTime, double newTime, std::string& text);

private:
    void AddBuff(const char* picture, const char* tooltip, int32_t buffKey, double remaining, int32_t count);
    void UpdateBuff(SBuffEntry* entry, double remaining, int32_t count);
    void RemoveBuff(SBuffEntry* entry);
    void AssignSlot(SBuffEntry* entry, SSlot& slot);
    void Arrange();
    SSlot* FindSlotByKey(int32_t buffKey);
    // The visible index of the entry (its label under arrangement 1); negative while it waits.
    int32_t LabelIndexOf(const SBuffEntry* entry) const;
    UIStaticText* Label(int32_t index) const;
    void BuildSlots(TiXmlElement* own);

    int32_t m_columns = 0;
    int32_t m_rows = 0;
    int32_t m_slotWidth = 0;
    int32_t m_slotHeight = 0;
    int32_t m_slotCount = 0;
    float m_blinkThreshold = 0.0f;
    int32_t m_arrangement = 0;
    int32_t m_labelFontHeight = 0;
    std::vector<SSlot> m_slots;
    std::vector<UIStaticText*> m_labels;
    std::list<SBuffEntry*> m_listActiveBuff;
    // The icon and label elements the slots were made from, written back on save.
    std::unique_ptr<TiXmlElement> m_iconElement;
    std::unique_ptr<TiXmlElement> m_labelElement;
};

// The text of a string id, with the names of party invitations (system message 10) and the
// guild name (system message 11) put in its "%s" marks; the text is never a printf format.
const char* GetStringText(int32_t stringId, std::string& text);
