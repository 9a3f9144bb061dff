#pragma once
// What the rows of the guild, skill and looting lists share: their sizes from the layout, named
// children made from templates the layout gives (or in code), the press that takes the capture
// and the release inside that is reported to the list (message 32). The rows write their
// children themselves, from the live controls.
#include "client/ui/core/UIControl.h"

#include <vector>

struct SItemListRowChild
{
    const char* className;
    const char* name;
};

class UIItemListRow : public UIControl
{
public:
    // The children in template order.
    UIItemListRow(const char* className, const SItemListRowChild* children, int childCount);
    ~UIItemListRow() override;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override {}
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    // "itemWidth", "itemHeight", "textWidth", "textHeight", "itemOffset" and the child templates
    // (by class and name), before Create.
    void LoadWindowXml(TiXmlElement* element) override;
    void LoadClassXml(TiXmlElement* element) override { LoadClassXmlBase(element); }
    void SaveXml(TiXmlElement* element) override;

    int GetItemWidth() const { return m_itemWidth; }
    int GetItemHeight() const { return m_itemHeight; }

protected:
    // Child i made from its template, or, when there is none or it makes a control of another
    // type, by make(); named after its entry. The template goes.
    template <typename T, typename Make>
    T* MakeChild(int i, Make make);
    virtual UIWindow* GetChildControl(int i) const = 0;
    // Whether a release inside runs "OnClick" before it is reported.
    bool m_bClickOnRelease = true;

    const char* m_rowClassName;
    const SItemListRowChild* m_childSpecs;
    int m_childCount;
    int m_itemOffset = 3;
    int m_itemWidth = 34;
    int m_itemHeight = 34;
    int m_textWidth = 100;
    int m_textHeight = 42;
    UIFont m_font;
    std::vector<TiXmlElement*> m_templates;
};

#include "client/ui/core/UIXmlLayout.h"

template <typename T, typename Make>
T* UIItemListRow::MakeChild(int i, Make make)
{
    TiXmlElement*& element = m_templates[static_cast<size_t>(i)];
    UIWindow* built = element ? CreateControlFromXml(this, element) : nullptr;
    T* child = dynamic_cast<T*>(built);
    if (!child)
    {
        if (built)
            RemoveChild(built);
        child = make();
        child->SetName(m_childSpecs[i].name);
    }
    delete element;
    element = nullptr;
    return child;
}
