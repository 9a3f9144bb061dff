/*
 * Builds a window from an XML layout, writes it back to XML, and runs the Lua handlers attached to
 * it. Both loaders end in BuildFromDocument, which reads the frame's settings, creates the window,
 * then its children, and fires OnInit last; without a root element it builds a small closable
 * frame instead. Frame events go through RunHandler with the handler maps filled at load.
 * RunEventScript does the Lua work: it binds globals, runs the frame's script file, then the
 * handler text. The mark for registered script functions sits in the Lua registry, while found
 * controls and script bytes are kept in the frame.
 */
#include "client/ui/core/UIXmlFrame.h"

#include "client/script/ScriptFunctions.h"
#include "client/ui/core/UITextButton.h"
#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/LuaFunctionBinding.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIEventHandlers.h"
#include "client/ui/core/UIEventNames.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/StringUtil.h"
#include "client/util/XmlUtil.h"
#include "client/zip/ZipManager.h"
#include "client/util/KeptVector.h"
#include "platform/os/FileSystem.h"

#include <lua.hpp>
#include <tinyxml.h>

#include <memory>

const char* const UIXmlFrame::ms_className = "UIXmlFrame";

namespace
{
// The registry key that marks a state whose script functions are registered.
char g_uiXmlFrameScriptFunctionsKey;

// Registers the script functions at the first handler run in a state; true when it did.
bool UIXmlFrameRegisterScriptFunctionsOnce(lua_State* state)
{
    // The variable's address is the key and its value is never read, so no string key in the
    // registry can collide with it.
    lua_pushlightuserdata(state, &g_uiXmlFrameScriptFunctionsKey);
    lua_rawget(state, LUA_REGISTRYINDEX);
    const bool done = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    if (done)
        return false;
    // The mark lives in the state itself, so a newly created Lua state starts unmarked and gets
    // its own registration.
    lua_pushlightuserdata(state, &g_uiXmlFrameScriptFunctionsKey);
    lua_pushboolean(state, 1);
    lua_rawset(state, LUA_REGISTRYINDEX);
    RegisterScriptFunctions(state);
    return true;
}

// The close command of a layout frame's buttons.
constexpr intptr_t kUIXmlFrameCloseCommand = 3;
// Script files are the client's own; one larger than this is not read into memory.
constexpr int32_t kUIXmlFrameMaxScriptBytes = 16 << 20;
} // namespace

// Reads the same mark without setting it. With no script host or no state the answer is false.
bool AreScriptFunctionsRegistered()
{
    lua_State* state = LuaScriptHost::Exists() ? LuaScriptHost::Get()->GetState() : nullptr;
    if (!state)
        return false;
    lua_pushlightuserdata(state, &g_uiXmlFrameScriptFunctionsKey);
    lua_rawget(state, LUA_REGISTRYINDEX);
    const bool done = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    return done;
}

void UIXmlFrame::CreateLuaObject()
{
    // clang-format off
    KASSERT(0==m_luaObject);
    // clang-format on
    SetLuaObject(new UILuaObject(this));
}

// Hides the base class's creation behind an assert and returns 0, so code in this class that needs
// the real window must call UIFrame::Create by its qualified name.
int UIXmlFrame::Create(int, int, int, int)
{
    // A layout frame is made by LoadXml.
    KASSERT_TEXT(false, "");
    return 0;
}

// Clicks end here and are not passed to UIWindow, whatever their command; other messages are
// forwarded. The result is 0 in both cases.
int UIXmlFrame::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId == UIMSG_CLICKED)
    {
        // Nothing may touch the frame's members after DeleteWindow, so the return follows
        // directly.
        if (a == kUIXmlFrameCloseCommand && UIManager::IsCreated())
            UIManager::Get()->DeleteWindow(this);
        return 0;
    }
    UIWindow::SendUIMessage(sender, messageId, a, b);
    return 0;
}

// Returns 1 whatever the OnProcess handler returned; the elapsed time is not used.
int UIXmlFrame::Process(float)
{
    OnProcess();
    return 1;
}

// The handler looked up is "OnEvent" followed by the event's string, so each such event can have
// its own handler, apart from the plain "OnEvent".
int UIXmlFrame::OnEventId(int eventId)
{
    // Kept between events (a handler's name is longer than a short string holds).
    thread_local std::string name;
    name.assign("OnEvent");
    name += GetEventString(eventId);
    return RunHandler(name.c_str());
}

// Runs before the window and its children are created, so the handlers and the script name are in
// place by the time OnInit fires.
void UIXmlFrame::ReadFrameXml(TiXmlElement* root)
{
    UIWindow::LoadWindowXml(root);
    LoadScriptsXml(root, m_handlers, m_registeredControls);
    // Without the attribute m_bDragMove keeps its present value; with it, 0 turns dragging off and
    // any other number turns it on.
    if (root->Attribute("dragmove"))
    {
        int32_t dragMove = 1;
        ReadXmlInt(root, "dragmove", dragMove);
        m_bDragMove = dragMove != 0;
    }
    if (TiXmlElement* script = FindChildElement(root, "Script"))
        if (const char* file = ReadXmlText(script, "fileName"))
            m_scriptFileName = file;
}

// The children exist by now, so an OnInit handler can already reach the controls of the layout.
void UIXmlFrame::OnXmlLoaded(TiXmlElement* root)
{
    UIWindow::LoadClassXml(root);
    FireOnInit();
}

void UIXmlFrame::WriteFrameXml(TiXmlElement* root)
{
    TiXmlElement script("Script");
    WriteXmlText(&script, "fileName", m_scriptFileName.c_str());
    // TinyXML inserts a copy, so the element must be filled before this call; later changes to the
    // local would not reach the document.
    root->InsertEndChild(script);
    SaveScriptsXml(root, m_handlers, m_registeredControls);
    SaveWindowXml(root);
    WriteXmlInt(root, "dragmove", m_bDragMove ? 1 : 0);
}

// The same flag guards SaveChildrenXml, so a frame that does not take its children from the layout
// does not write them there either.
void UIXmlFrame::CreateChildrenFromLayout(TiXmlElement* root)
{
    if (m_bLayoutChildren)
        CreateChildrenFromXml(this, root, 0);
}

void UIXmlFrame::SaveChildrenXml(TiXmlElement* root)
{
    if (!m_bLayoutChildren)
        return;
    for (UIWindow* child : m_children)
        child->SaveTreeXml(root);
}

bool UIXmlFrame::LoadXml(const char* fileName)
{
    std::string path;
    CDataPath::GetUIXmlPath(fileName ? fileName : "", path);
    TiXmlDocument document;
    // The path is built before this test, so a refused name still appears in the fallback's
    // report. A null root element also leads to the fallback.
    const bool read = fileName && IsPlainUIFileName(fileName) && LoadUILayoutDocument(document, path);
    return BuildFromDocument(read ? document.RootElement() : nullptr, path);
}

bool UIXmlFrame::LoadXmlFromMemory(const char* data, size_t size, const char* name)
{
    TiXmlDocument document;
    // The parser takes a 32-bit length, so a larger size is turned away before the cast could make
    // it negative.
    const bool read = data && size <= static_cast<size_t>(INT32_MAX) &&
                      ParseXmlFromMemory(document, data, static_cast<int32_t>(size));
    return BuildFromDocument(read ? document.RootElement() : nullptr, name ? name : "");
}

// The root belongs to the caller's local document, so no pointer into it may be kept after this
// returns.
bool UIXmlFrame::BuildFromDocument(TiXmlElement* root, const std::string& path)
{
    if (!root)
    {
        BuildFallback(path);
        return false;
    }
    KASSERT(std::string(root->Value()) == ms_className);
    int32_t x = 0, y = 0, width = 0, height = 0;
    ReadXmlInts(root, {{"x", &x}, {"y", &y}, {"width", &width}, {"height", &height}});
    if (const char* name = ReadXmlText(root, "name"))
        m_name = name;
    // A class name set beforehand survives, which matters because BindScriptNames picks the Lua
    // class of "Frame" by it.
    if (m_className.empty())
        m_className = ms_className;
    ReadFrameXml(root);
    // A width of 0 or -5 becomes 100, and one above kUILayoutMaxSize is cut to that limit.
    // Positions, below, may be negative and are limited on both sides.
    auto size = [](int32_t v) { return v <= 0 ? 100 : (v > kUILayoutMaxSize ? kUILayoutMaxSize : v); };
    auto position = [](int32_t v) {
        return v < -kUILayoutMaxSize ? -kUILayoutMaxSize : (v > kUILayoutMaxSize ? kUILayoutMaxSize : v);
    };
    // The qualified call is needed: the override in this class only asserts and creates nothing.
    UIFrame::Create(position(x), position(y), size(width), size(height));
    CreateChildrenFromLayout(root);
    OnXmlLoaded(root);
    return true;
}

void UIXmlFrame::BuildFallback(const std::string& path)
{
    UIFrame::Create(0, 0, 100, 100);
    m_name = "unknown";
    m_className = ms_className;
    auto* close = new UITextButton;
    // With x 84 and width 16 the button ends at 100, flush with the right edge of the 100 by 100
    // frame.
    close->Create(84, 0, 16, 16, this);
    close->SetClassName("textbutton");
    close->SetName("close");
    close->SetButtonText("X");
    close->SetTextColor(0, 0, 0);
    // SendUIMessage compares a click's command with this value and deletes the frame when they
    // match.
    close->SetCommandId(static_cast<int>(kUIXmlFrameCloseCommand));
    PrintConsole("xml not found !! : %s", path.c_str());
}

bool UIXmlFrame::SaveXml(const char* fileName, bool overwrite)
{
    if (!fileName || !*fileName)
        return false;
    std::string path;
    CDataPath::GetUIXmlPath(fileName, path);
    // Only plain names are written, inside the layout folder.
    if (!IsPlainUIFileName(fileName) || std::string(fileName).find_first_of("/\\") != std::string::npos)
    {
        PrintConsole("xml save failed !! : %s", path.c_str());
        return false;
    }
    // A file counts as existing when it can be opened for reading; it is closed again before the
    // save is refused.
    if (!overwrite)
        if (FILE* existing = OsFopen(path, "rb"))
        {
            std::fclose(existing);
            PrintConsole("xml save failed !! : %s", path.c_str());
            return false;
        }
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "euc-kr", ""));
    TiXmlElement root(ms_className);
    WriteFrameXml(&root);
    SaveChildrenXml(&root);
    // The document takes a copy of root, so the settings and the children have to be written into
    // it first.
    document.InsertEndChild(root);
    if (!SaveDocumentReplacing(document, path))
    {
        PrintConsole("xml save failed !! : %s", path.c_str());
        return false;
    }
    PrintConsole("xml saved !! : %s", path.c_str());
    return true;
}

// The common route of the event overrides: the name selects the handler text, and the second map
// holds the controls registered for it.
int UIXmlFrame::RunHandler(const char* eventName)
{
    return RunEventHandler(this, m_handlers, m_registeredControls, eventName);
}

namespace
{
struct SRegisteredCopy;
} // namespace

void UIXmlFrame::RunScriptFile(lua_State* state)
{
    // The path is kept per thread (the frames run their scripts every frame). The file's bytes
    // are kept by the frame while the path and the archives stand, and their chunk is compiled
    // once (kept by the text). The bytes are read only before the chunk runs, so a run of this
    // frame's file from inside the chunk may read them again.
    static thread_local std::string path;
    CDataPath::GetUIScriptPath(m_scriptFileName.c_str(), path);
    if (!IsPlainUIFileName(m_scriptFileName))
    {
        PrintConsole("script file name refused: %s", m_scriptFileName.c_str());
        return;
    }
    // Taken before the bytes are read, so if the archives change in between, the stored revision
    // is already old and the next run reads again.
    const uint32_t revision = CZipManager::GetRevision();
    if (m_bKeptScript && m_keptScriptRevision == revision && m_keptScriptPath == path)
    {
        LuaBinder::RunBufferKept(state, m_keptScriptImage.data(), m_keptScriptImage.size());
        return;
    }
    // Cleared before the buffer is overwritten, so a failed read cannot leave partial bytes that
    // pass as valid under the old path and revision.
    m_bKeptScript = false;
    const int32_t size = CZipManager::Exists() ? CZipManager::Get()->GetFileSize(path.c_str()) : 0;
    // The limit itself is allowed: 16 << 20 is 16,777,216 bytes. An empty or larger file takes the
    // RunFile route below.
    if (size > 0 && size <= kUIXmlFrameMaxScriptBytes)
    {
        m_keptScriptImage.resize(static_cast<size_t>(size));
        if (CZipManager::Get()->GetFileImage(path.c_str(), m_keptScriptImage.data(), size))
        {
            m_keptScriptPath = path;
            m_keptScriptRevision = revision;
            // Set before the chunk runs, so a nested run with the same path and revision uses the
            // kept bytes and does not resize the buffer.
            m_bKeptScript = true;
            LuaBinder::RunBufferKept(state, m_keptScriptImage.data(), m_keptScriptImage.size());
            return;
        }
    }
    // Reached when the archives give no usable bytes. Nothing is kept on this route, so the next
    // run asks the archives again.
    LuaBinder::RunFile(state, OsResolvePath(path).c_str());
}

int UIXmlFrame::RunEventScript(UIWindow* sender, const UIRegisteredControls* registeredControls, const char* handler)
{
    lua_State* state = LuaScriptHost::Exists() ? LuaScriptHost::Get()->GetState() : nullptr;
    if (!state || !handler)
        return 0;
    // Must come before the script file and the handler, since both may call the registered
    // functions.
    UIXmlFrameRegisterScriptFunctionsOnce(state);
    // The handler may delete windows (deferred) but the frame itself stays for the run.
    BindScriptNames(state, "Manager", "", true, nullptr);
    BindScriptNames(state, "Frame", "", true, nullptr);
    // A sender other than the frame becomes the global "Self", whatever its class and name,
    // because a window is passed along.
    if (sender && sender != this)
        BindScriptNames(state, sender->GetClassName(), sender->GetName(), true, sender);
    // The list is copied: a handler that reloads the frame must not pull it from under us.
    KeptVector<UIRegisteredControls::value_type, SRegisteredCopy> keptRegistered;
    std::vector<UIRegisteredControls::value_type>& registered = keptRegistered.Items();
    if (registeredControls)
        registered.assign(registeredControls->begin(), registeredControls->end());
    for (const auto& [cls, name] : registered)
        BindScriptNames(state, cls.c_str(), name.c_str(), true, nullptr);
    KASSERT(!m_scriptFileName.empty());
    // Runs ahead of the handler text so that the functions and globals the file defines are there
    // for it.
    RunScriptFile(state);
    LuaBinder::RunStringKept(state, handler);
    // Only the registered names are set back to 0 here; "Manager", "Frame" and "Self" stay bound
    // after the run.
    for (const auto& [cls, name] : registered)
        BindScriptNames(state, cls.c_str(), name.c_str(), false, nullptr);
    return 0;
}

// A given window wins and is called "Self"; next come the fixed names "Manager" and "Frame";
// anything else is taken as a control's class and looked up in this frame.
void UIXmlFrame::BindScriptNames(lua_State* state, const char* name, const char* controlName, bool bind,
                                 UIWindow* window)
{
    if (!state || !name)
        return;
    std::string global;
    UIWindow* target = window;
    const char* luaClass = nullptr;
    if (window)
        global = "Self";
    else if (std::string(name) == "Manager")
    {
        if (bind)
            BindManagerObject(state, "Manager");
        else
            LuaBinder::SetGlobalInt(state, "Manager", 0);
        return;
    }
    else if (std::string(name) == "Frame")
    {
        global = "Frame";
        target = this;
        luaClass = m_className == "UIGameFrame" ? "UIGameFrame" : "UIXmlFrame";
    }
    else
    {
        // Class "textbutton" with name "close" gives the global "textbutton_close", which is also
        // the key in the cache.
        global = std::string(name) + "_" + (controlName ? controlName : "");
        auto cached = m_luaObjectCache.find(global);
        // A cached control that has been deleted since is looked up again.
        target = cached != m_luaObjectCache.end() ? UIWindow::FromHandle(cached->second) : nullptr;
        // The ancestor test also rejects a live control that no longer sits under this frame, and
        // the lookup is then repeated.
        if (!target || !IsAncestorOf(target))
        {
            target = FindControl(name, controlName ? controlName : "");
            if (!target)
                return;
            // The handle is stored, not the pointer, so a later run can find out that the control
            // is gone. A stale entry is overwritten.
            m_luaObjectCache[global] = target->GetHandle();
        }
    }
    if (!bind)
    {
        LuaBinder::SetGlobalInt(state, global.c_str(), 0);
        return;
    }
    // "Frame" has its Lua class already; for "Self" and registered controls it follows from the
    // control's type.
    if (!luaClass)
    {
        bool known = false;
        const int typeId = GetControlTypeId(target->GetClassName());
        luaClass = GetLuaClassOfControlType(typeId, known);
        if (!luaClass)
        {
            // A known type without a Lua class is skipped silently; only an unknown type raises
            // the assert. Neither gets a global.
            if (!known)
            {
                std::string message;
                KASSERT_TEXT(false, FormatString(message, "등록되지 않은 루아 콘트롤 controlType(%d)", typeId));
            }
            return;
        }
    }
    BindWindowObject(state, global.c_str(), luaClass, target);
}
