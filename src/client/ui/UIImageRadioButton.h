#pragma once
// A toggle button that is exclusive among its siblings of the same group index: switching one on
// switches the others off, each change told to the parent (message 28). Scripts keep data values
// in it and may lock its input; it can forward pointer moves and hovers to its children.
#include "client/ui/UIImageToggleButton.h"

class UIImageRadioButton : public UIImageToggleButton
{
public:
    ~UIImageRadioButton() override;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonUp(int, int) override {}
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    void OnMouseWheel(int x, int y, int delta) override;
    // The toggle button's reading, then "UIImageRadioButton": "StoreMakeInfo", "GroupIndex",
    // "SendMouseMSGToChild".
    void LoadWindowXml(TiXmlElement* element) override;
    void SaveXml(TiXmlElement* element) override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIImageToggleButton::Create;
    void SetToggle(bool toggle) override;

    void SetInputLock(int lock) { m_inputLock = lock; }
    int GetInputLock() const { return m_inputLock; }
    void SetGroupIndex(int index) { m_groupIndex = index; }
    int GetGroupIndex() const { return m_groupIndex; }
    void SetData(int value) { m_data = value; }
    int GetData() const { return m_data; }
    void SetData2(int value) { m_data2 = value; }
    int GetData2() const { return m_data2; }
    const TiXmlElement* GetStoreMakeInfo() const { return m_storeMakeInfo; }
    bool IsSendMouseToChild() const { return m_bSendMouseToChild; }

private:
    void ForwardToChildren(int x, int y, void (UIWindow::*handler)(int, int));

    int m_inputLock = 0;
    int m_groupIndex = 0;
    int m_data = 0;
    int m_data2 = 0;
    TiXmlElement* m_storeMakeInfo = nullptr;
    bool m_bSendMouseToChild = false;
    bool m_bForwarding = false;
};
