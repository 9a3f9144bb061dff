#pragma once
// A top-level window read from a layout file: its rectangle and name, its script file and
// frame handlers, and the tree of its controls. Its handlers and those of its controls run
// here: the frame binds the names a handler may use, runs its script file and then the text.
#include "client/ui/core/UIFrame.h"
#include "client/ui/core/UIWindow.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class UIXmlFrame : public UIFrame
{
public:
    static const char* const ms_className;

    void CreateLuaObject() override;
    int Create(int x, int y, int width, int height) override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override {}
    int Process(float elapsed) override;
    void OnShowed() override { RunHandler("OnShowed"); }
    void OnHided() override { RunHandler("OnHided"); }
    int RunEventScript(UIWindow* sender, const UIRegisteredControls* registeredControls, const char* handler) override;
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
    int OnMoveStart() override { return RunHandler("OnMoveStart"); }
    int OnMoveEnd() override { return RunHandler("OnMoveEnd"); }
    int OnResized() override { return RunHandler("OnResized"); }

    // 47-50.
    virtual void ReadFrameXml(TiXmlElement* root);
    virtual void OnXmlLoaded(TiXmlElement* root);
    virtual void WriteFrameXml(TiXmlElement* root);
    virtual int OnProcess() { return RunHandler("OnProcess"); }

    // Reads "data\ui\uixml\<name>" and builds the frame; a missing or broken file gives the
    // fallback frame with a close button. False for the fallback.
    bool LoadXml(const char* fileName);
    // The same from a document in memory (tools and fuzzers); the name only labels reports.
    bool LoadXmlFromMemory(const char* data, size_t size, const char* name);
    // Writes the layout to "data\ui\uixml\<name>"; the name must be a plain file name.
    bool SaveXml(const char* fileName, bool overwrite);
    using UIFrame::SaveXml;
    void CreateChildrenFromLayout(TiXmlElement* root);
    void SaveChildrenXml(TiXmlElement* root);
    int RunHandler(const char* eventName);
    void ProcessEvent(int eventId) { OnEventId(eventId); }
    // Binds (or, with bind false, sets to 0) one global name for a handler run.
    void BindScriptNames(struct lua_State* state, const char* name, const char* controlName, bool bind,
                         UIWindow* window);

    const std::string& GetScriptFileName() const { return m_scriptFileName; }
    std::map<std::string, std::string> m_handlers;
    std::map<std::string, UIRegisteredControls> m_registeredControls;

protected:
    std::string m_scriptFileName;
    // Global name -> the handle of the control found under it.
    std::map<std::string, uint64_t> m_luaObjectCache;

private:
    bool BuildFromDocument(TiXmlElement* root, const std::string& path);
    void BuildFallback(const std::string& path);
    void RunScriptFile(struct lua_State* state);

    // The script file's bytes as the archives gave them, with the path and the archives'
    // revision they were read under: while both stand, the file runs again from these bytes
    // (it runs before every handler of the frame, every frame for "OnProcess").
    std::string m_keptScriptPath;
    std::vector<char> m_keptScriptImage;
    uint32_t m_keptScriptRevision = 0;
    bool m_bKeptScript = false;
};

// True once the first handler run in the script state has registered the script functions.
bool AreScriptFunctionsRegistered();
