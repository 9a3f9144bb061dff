#pragma once
// The base of every control a layout can hold: always created inside a parent, on the parent's
// surface unless the layout gives it one, with the script handlers of its layout element.
#include "client/ui/core/UIWindow.h"
#include "client/ui/core/UIXmlLayout.h"

#include <map>
#include <string>

// The layout interface of a control with a reading and writing of its own: its class element
// ("LoadClassXml"), what it writes back ("SaveXml") and its Create, with Base's other Create
// kept in view.
#define UI_DECLARE_LAYOUT(Base)                                                                                        \
    void LoadClassXml(TiXmlElement* element) override;                                                                 \
    void SaveXml(TiXmlElement* element) override;                                                                      \
    int Create(int x, int y, int width, int height, UIWindow* parent) override;                                        \
    using Base::Create

class UIControl : public UIWindow
{
public:
    UIControl();
    ~UIControl() override;

    int Create(int x, int y, int width, int height) override;
    int Process(float) override { return 1; }
    void OnLButtonDown(int, int) override {}
    void OnLButtonDblClk(int, int) override {}
    void OnLButtonUp(int, int) override {}
    void OnMouseMove(int, int) override {}
    void OnMouseLeave() override {}
    void BringToTop() override {}
    void SendToBack() override {}
    void OnShowed() override { RunHandler("OnShowed"); }
    void OnHided() override { RunHandler("OnHided"); }
    void Move(int x, int y) override { SetRect(x, y, m_width, m_height); }
    int OnInit() override { return RunHandler("OnInit"); }
    int OnExit() override { return RunHandler("OnExit"); }
    int OnRefresh() override { return RunHandler("OnRefresh"); }
    int OnEventId(int eventId) override;
    int OnEvent() override { return RunHandler("OnEvent"); }
    int OnProcessEnter() override { return RunHandler("OnProcessEnter"); }
    int OnDragStart() override { return RunHandler("OnDragStart"); }
    int OnDrop() override { return RunHandler("OnDrop"); }
    int OnDragSuccess() override { return RunHandler("OnDragSuccess"); }
    int OnDoubleClick() override { return RunHandler("OnDoubleClick"); }
    int OnItemSelected() override { return RunHandler("OnItemSelected"); }
    int OnMoveStart() override;
    int OnMoveEnd() override;
    int OnResized() override { return RunHandler("OnResized"); }

    // 47-50.
    virtual int Create(int x, int y, int width, int height, UIWindow* parent);
    virtual int OnClick() { return RunHandler("OnClick"); }
    virtual int OnRClick() { return RunHandler("OnRClick"); }
    virtual int OnFocus() { return RunHandler("OnFocus"); }

    void LoadWindowXml(TiXmlElement* element) override { LoadControlXml(element); }
    void SaveXml(TiXmlElement* element) override { SaveControlXml(element); }
    // The common part of the layout element: the "UIWindow" element and the handlers.
    void LoadControlXml(TiXmlElement* element);
    void LoadClassXmlBase(TiXmlElement* element) { UIWindow::LoadClassXml(element); }
    // The same, then the element's child of the control's own name ("UIButton"); null when it
    // has none.
    TiXmlElement* LoadClassXmlBase(TiXmlElement* element, const char* ownName);
    // Base's reading of a layout element, then the element's child of the control's own name;
    // null when it has none.
    template <class Base>
    TiXmlElement* LoadClassXmlOf(TiXmlElement* element, const char* ownName)
    {
        static_cast<Base*>(this)->Base::LoadClassXml(element);
        return FindChildElement(element, ownName);
    }
    template <class Base>
    TiXmlElement* LoadWindowXmlOf(TiXmlElement* element, const char* ownName)
    {
        static_cast<Base*>(this)->Base::LoadWindowXml(element);
        return FindChildElement(element, ownName);
    }
    void SaveControlXml(TiXmlElement* element);

    // The body of a control's Create: created as Base creates it, then named className, the
    // class name its layout and scripts see.
    template <class Base>
    int CreateNamed(const char* className, int x, int y, int width, int height, UIWindow* parent)
    {
        const int result = static_cast<Base*>(this)->Base::Create(x, y, width, height, parent);
        m_className = className;
        return result;
    }

    // The message handling of a control that keeps its own click message (UIMSG_CLICKED, answered
    // 0) and hands every other message to Base.
    template <class Base>
    int SendUIMessageDroppingClicks(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
    {
        if (messageId == UIMSG_CLICKED)
            return 0;
        return static_cast<Base*>(this)->Base::SendUIMessage(sender, messageId, a, b);
    }

    // The release of a right press the control captured: the capture ends, and a release inside
    // the control is its right click (OnRClick).
    void EndRightClick(int x, int y);
    // Lets go of a held capture: whether the press held it and ended inside this control.
    bool ReleasedInside(int x, int y);

    void BringToTopInParent();
    // Runs the handler of the event through the root frame; 0 when there is none.
    int RunHandler(const char* eventName);

    // Handlers by event name (Lua source) and the controls each may use.
    std::map<std::string, std::string> m_handlers;
    std::map<std::string, UIRegisteredControls> m_registeredControls;
};
