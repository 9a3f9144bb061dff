#pragma once
// Control sets: a control that keeps the controls handed to it in order and places them in a
// grid (a number to a row, fixed column and row steps, from a start offset). The character
// label set of the game windows is the concrete one; its labels are character labels.
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIImageButton.h"

#include <list>

class UIControlSet : public UIControl
{
public:
    static constexpr const char* ms_className = "UIControlSet";

    ~UIControlSet() override;

    void CreateLuaObject() override;
    void Draw() override = 0;
    // The "UIControlSet" element; reading does not arrange (the next addition does).
    void LoadClassXml(TiXmlElement* element) override;
    void SaveXml(TiXmlElement* element) override;

    // A null control changes nothing; else it is appended and all are placed again.
    void AddControl(UIWindow* control);
    void Arrange();
    const std::list<UIWindow*>& GetControls() const { return m_listControl; }

protected:
    // The controls in the order they were added (children of the set, not owned by the list).
    std::list<UIWindow*> m_listControl;
    int32_t m_startX = 0;
    int32_t m_startY = 0;
    int32_t m_perRow = 0;
    int32_t m_horizon = 0;
    int32_t m_arrangeType = 0;
    int32_t m_totalControl = 0;
    int32_t m_columnStep = 0;
    int32_t m_rowStep = 0;
};

// An image button that carries the two keys by which the character label set finds it again.
// Its children ("level", "characterName", "class") come from the set's template.
class UICharacterLabel : public UIImageButton
{
public:
    static constexpr const char* ms_className = "UICharacterLabel";

    void CreateLuaObject() override;
    // The image button's, then its own class name, so that a saved label is read back as one.
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIButton::Create;

    void SetKeys(int32_t key1, int32_t key2)
    {
        m_key1 = key1;
        m_key2 = key2;
    }
    int32_t GetKey1() const { return m_key1; }
    int32_t GetKey2() const { return m_key2; }
    // The keys, "Lv" and the level on "level", the name on "characterName" and the class
    // picture (tiled) on "class"; a missing child is skipped.
    void SetLabel(int32_t key1, int32_t key2, const char* name, const char* classPicture, int32_t level);

private:
    // Written by the set when it fills the label.
    int32_t m_key1 = 0;
    int32_t m_key2 = 0;
};

// The arranged set of character labels: each label is made from the layout's label template
// and found again by its two keys; a hidden highlight marks the label selected last.
class UICharacterLabelSet : public UIControlSet
{
public:
    static constexpr const char* ms_className = "UICharacterLabelSet";

    ~UICharacterLabelSet() override;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override {}
    void LoadWindowXml(TiXmlElement* element) override;
    // The base's, then the "UICharacterLabelSet" element: the "ControlObject" label template
    // and the "UIWallpaper" highlight.
    void LoadClassXml(TiXmlElement* element) override;
    // The base's and the same element back; the labels are the program's and not written.
    void SaveXml(TiXmlElement* element) override;

    void AddOrUpdateLabel(int32_t key1, int32_t key2, const char* name, const char* classPicture, int32_t level);
    void SelectLabel(int32_t key1, int32_t key2);
    UICharacterLabel* FindLabel(int32_t key1, int32_t key2) const;
    UIWindow* GetHighlight() const { return m_highlight; }
    int32_t GetSelectedKey1() const { return m_selectedKey1; }
    int32_t GetSelectedKey2() const { return m_selectedKey2; }

private:
    TiXmlElement* m_labelTemplate = nullptr;
    UIWindow* m_highlight = nullptr;
    int32_t m_selectedKey1 = 0;
    int32_t m_selectedKey2 = 0;
};
