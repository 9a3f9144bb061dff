#include "client/sound/SoundObject.h"

#include "client/sound/FmodSystem.h"
#include "client/sound/SoundInstance.h"
#include "client/sound/SoundProcessor.h"
#include "framework/base/CriticalSectionProxy.h"
#include "platform/os/CodePage.h"
#include "platform/os/Log.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Sync.h"

#include <algorithm>
#include <cstring>
#include <cstdarg>
#include <cstdio>

namespace
{
// A walk over a list as it stands when the walk starts: its entries are held while the steps
// run (a step may remove or add entries, or start another walk), and an entry removed meanwhile
// is passed over. The entries are held on one stack per thread and kind that keeps its room, so
// that the walks of every frame allocate nothing once it has grown to the deepest walk's size; it
// has room from the first walk for the sounds of a large crowd's steps (two a walker), so that a
// crowd playing more at once than before does not make it grow in a frame.
constexpr size_t SOUND_WALK_STACK_ROOM = 4096;

template <class T, class List, class Keep, class Step>
void SoundWalkSnapshot(const List& list, const Keep& stillListed, const Step& step)
{
    thread_local std::vector<SoundRef<T>> stack;
    if (stack.capacity() < SOUND_WALK_STACK_ROOM)
        stack.reserve(SOUND_WALK_STACK_ROOM);
    const size_t begin = stack.size();
    for (T* entry : list)
        stack.emplace_back(entry);
    const size_t end = stack.size();
    // By index: a walk started by a step pushes past end (the stack may move) and pops back.
    for (size_t i = begin; i < end; ++i)
    {
        T* entry = stack[i].Get();
        if (stillListed(entry) && !step(entry))
            break;
    }
    // The last reference may delete an entry, whose end may walk again: each is let go of
    // after it has left the stack.
    while (stack.size() > begin)
    {
        const SoundRef<T> last = stack.back();
        stack.pop_back();
    }
}
} // namespace

namespace
{
const char kSoundAssertCaption[] = "Assertion Failed : Yes(Debug), No(Ignore), Cancel(Ignore Always)";

std::atomic<uint32_t> g_soundNextSerial{1};
CRITICAL_SECTION* g_soundLibraryLock = nullptr;
CRITICAL_SECTION g_soundRecorderLock;
SoundReportRecorder g_soundRecorder;

void SoundRecord(const char* message)
{
    SoundReportRecorder recorder;
    {
        CCriticalSectionProxy lock(&g_soundRecorderLock);
        recorder = g_soundRecorder;
    }
    if (recorder)
        recorder(message);
}

// "%d 메시지를 처리하지 못했습니다." for codes outside the tables: a debug report, no dialog.
void SoundUnknownCode(int32_t code)
{
    ReportSoundDebug(SOUND_TEXT("%d 메시지를 처리하지 못했습니다."), code);
}

struct SoundLibraryLockScope
{
    SoundLibraryLockScope() : held(g_soundLibraryLock)
    {
        if (held)
            EnterCriticalSection(held);
    }
    ~SoundLibraryLockScope()
    {
        if (held)
            LeaveCriticalSection(held);
    }
    CRITICAL_SECTION* held;
};
} // namespace

// ---- counting and type records

std::atomic<int32_t>& ObjectChecker::Count()
{
    static std::atomic<int32_t> count{0};
    return count;
}

int32_t SoundRefObject::Release()
{
    int32_t left = m_refCount.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

bool SoundTypeIsA(const SoundTypeInfo* info, const SoundTypeInfo* base)
{
    for (; info; info = info->parent)
        if (info == base)
            return true;
    return false;
}

const SoundTypeInfo& ISoundBaseObject::TypeInfo()
{
    static const SoundTypeInfo info = {nullptr, "ISoundBaseObject"};
    return info;
}
const SoundTypeInfo* ISoundBaseObject::GetType() const
{
    return &TypeInfo();
}
SOUND_DEFINE_TYPE(ISoundOBject, &ISoundBaseObject::TypeInfo(), "ISoundOBject")
SOUND_DEFINE_TYPE(ISoundNode, &ISoundOBject::TypeInfo(), "ISoundNode")
SOUND_DEFINE_TYPE(RemoveInstanceVisitor, &IVisitor::TypeInfo(), "RemoveInstanceVisitor")
SOUND_DEFINE_TYPE(PauseVistor, &IVisitor::TypeInfo(), "PauseVistor")
SOUND_DEFINE_TYPE(MuteVistor, &IVisitor::TypeInfo(), "MuteVistor")
SOUND_DEFINE_TYPE(SoundData, &IExternalSoundData::TypeInfo(), "SoundData")

const SoundTypeInfo& IVisitor::TypeInfo()
{
    static const SoundTypeInfo info = {nullptr, "IVisitor"};
    return info;
}
const SoundTypeInfo* IVisitor::GetType() const
{
    return &TypeInfo();
}
const SoundTypeInfo& ISoundCallback::TypeInfo()
{
    static const SoundTypeInfo info = {nullptr, "ISoundCallback"};
    return info;
}
const SoundTypeInfo* ISoundCallback::GetType() const
{
    return &TypeInfo();
}
const SoundTypeInfo& IExternalSoundData::TypeInfo()
{
    static const SoundTypeInfo info = {nullptr, "IExternalSoundData"};
    return info;
}
const SoundTypeInfo* IExternalSoundData::GetType() const
{
    return &TypeInfo();
}

// ---- base object

ISoundBaseObject::ISoundBaseObject(uint32_t flags, const char* name) : m_flags(flags)
{
    SetName(name);
}

void ISoundBaseObject::SetName(const char* name)
{
    if (!name)
        name = "";
    const size_t length = std::strlen(name);
    m_nameLength = length;
    if (length < SHORT_NAME_SIZE)
    {
        // The name may be this object's own: moved before the long one is let go of.
        std::memmove(m_shortName, name, length + 1);
        m_bLongName = false;
        m_longName.clear();
    }
    else
    {
        m_longName.assign(name, length);
        m_bLongName = true;
    }
}

ISoundBaseObject::~ISoundBaseObject()
{
    if (m_callback)
        m_callback->Release();
}

int32_t ISoundBaseObject::Update(float dt)
{
    return m_hold ? OnUpdate(dt) : 0;
}

void ISoundBaseObject::SetCallback(ISoundCallback* callback)
{
    if (callback)
        callback->AddRef();
    ISoundCallback* old = m_callback;
    m_callback = callback;
    if (old)
        old->Release();
}

void ISoundCallback::RegisterAsCallbackOf(ISoundBaseObject* object)
{
    AddRef();
    if (object)
        object->SetCallback(this);
    Release();
}

// ---- tree object

ISoundOBject::ISoundOBject()
    : ISoundBaseObject(FLAG_ACTIVE | FLAG_PROCESSORS, ""), m_serial(g_soundNextSerial.fetch_add(1))
{}

ISoundOBject::~ISoundOBject()
{
    SoundLibraryLockScope lock;
    while (!m_processors.empty())
    {
        IProcessor* processor = m_processors.front();
        if (!RemoveProcessor(processor))
            m_processors.pop_front();
    }
    for (auto& entry : m_data)
        delete entry.second;
    m_data.clear();
    if (m_owner)
        m_owner->OnSoundMessage(this, ISoundManaged::MESSAGE_DESTROYED);
}

int32_t ISoundOBject::OnUpdate(float)
{
    return HasFlag(FLAG_ACTIVE) ? 1 : 0;
}

ISoundOBject* ISoundOBject::FindByObject(ISoundOBject* object)
{
    return object == this ? this : nullptr;
}

ISoundOBject* ISoundOBject::FindByName(const char* name)
{
    return name ? FindByNameOfLength(name, std::strlen(name)) : nullptr;
}

ISoundOBject* ISoundOBject::FindByNameOfLength(const char* name, size_t length)
{
    return HasName(name, length) ? this : nullptr;
}

bool ISoundOBject::AddChild(ISoundOBject*)
{
    return false;
}
bool ISoundOBject::AddChildWithData(ISoundOBject*, void*)
{
    return false;
}
bool ISoundOBject::RemoveChild(ISoundOBject*)
{
    return false;
}

bool ISoundOBject::HasProcessor(const IProcessor* processor) const
{
    return std::find(m_processors.begin(), m_processors.end(), processor) != m_processors.end();
}

void ISoundOBject::ForEachProcessor(const std::function<bool(IProcessor*)>& step)
{
    SoundWalkSnapshot<IProcessor>(
        m_processors, [this](IProcessor* processor) { return HasProcessor(processor); }, step);
}

bool ISoundOBject::UpdateProcessors(float dt)
{
    if (!HasFlag(FLAG_PROCESSORS))
        return false;
    SoundRef<ISoundOBject> hold(this);
    const bool held = IsHeld();
    ForEachProcessor([&](IProcessor* processor) {
        int32_t result = held ? processor->Update(dt) : processor->OnUpdate(dt);
        return result != 2;
    });
    return true;
}

IProcessor* ISoundOBject::FindProcessorOfType(IProcessor* processor) const
{
    if (!processor)
        return nullptr;
    for (IProcessor* attached : m_processors)
        if (attached->GetType() == processor->GetType())
            return attached;
    return nullptr;
}

bool ISoundOBject::AddProcessor(IProcessor* processor)
{
    if (!processor || FindProcessorOfType(processor) || HasProcessor(processor))
        return false;
    m_processors.push_back(processor);
    OnMessage(MESSAGE_PROCESSOR_ADDED, processor);
    processor->AddRef();
    return true;
}

bool ISoundOBject::RemoveProcessor(IProcessor* processor)
{
    auto found = std::find(m_processors.begin(), m_processors.end(), processor);
    if (found == m_processors.end())
        return false;
    m_processors.erase(found);
    OnMessage(MESSAGE_PROCESSOR_REMOVED, processor);
    processor->Attach(nullptr);
    processor->Release();
    return true;
}

int32_t ISoundOBject::OnMessage(int32_t code, ISoundBaseObject* sender)
{
    switch (code)
    {
    case MESSAGE_PROCESSOR_ADDED:
    case MESSAGE_PROCESSOR_REMOVED: return 1;
    case MESSAGE_PROCESSOR_DONE: return RemoveProcessor(SoundCast<IProcessor>(sender)) ? 1 : 0;
    default: SoundUnknownCode(code); return 0;
    }
}

int32_t ISoundOBject::Notify(int32_t code, ISoundOBject*)
{
    switch (code)
    {
    case NOTIFY_ADDED:
    case NOTIFY_REMOVED: return 1;
    default: SoundUnknownCode(code); return 0;
    }
}

bool ISoundOBject::OnAttach(void*)
{
    return true;
}

bool ISoundOBject::Accept(IVisitor* visitor)
{
    return visitor ? visitor->VisitObject(this) : false;
}

void ISoundOBject::SetParent(ISoundNode* parent)
{
    if (parent == static_cast<ISoundOBject*>(this) || parent == m_parent)
        return;
    SoundRef<ISoundOBject> hold(this);
    if (m_parent)
        m_parent->RemoveChild(this);
    m_parent = parent;
}

void ISoundOBject::SetOwner(ISoundManaged* owner)
{
    m_owner = owner;
    if (owner)
        owner->OnSoundMessage(this, ISoundManaged::MESSAGE_OWNED);
}

bool ISoundOBject::SetData(const char* name, const char* value)
{
    if (!name || m_data.count(name))
        return false;
    m_data[name] = new SoundData(name, value);
    return true;
}

IExternalSoundData* ISoundOBject::GetData(const char* name) const
{
    if (!name)
        return nullptr;
    auto found = m_data.find(name);
    return found == m_data.end() ? nullptr : found->second;
}

IExternalSoundData* ISoundOBject::FindData(const char* name) const
{
    for (const ISoundOBject* object = this; object; object = object->GetParent())
        if (IExternalSoundData* data = object->GetData(name))
            return data;
    return nullptr;
}

bool ISoundOBject::RemoveData(const char* name)
{
    auto found = name ? m_data.find(name) : m_data.end();
    if (found == m_data.end())
        return false;
    delete found->second;
    m_data.erase(found);
    return true;
}

// ---- node

ISoundNode::~ISoundNode()
{
    RemoveAllChildren();
}

bool ISoundNode::HasChild(const ISoundOBject* child) const
{
    // A child is listed exactly while its parent is this node: Adopt lists it and sets the parent,
    // RemoveChild unlists it and clears the parent. A node with many playing sounds (a crowd's
    // footsteps under one cached sound) asks this of every child in each walk.
    return child && child->GetParent() == this;
}

void ISoundNode::ForEachChild(const std::function<bool(ISoundOBject*)>& step)
{
    SoundWalkSnapshot<ISoundOBject>(
        m_children, [this](ISoundOBject* child) { return HasChild(child); }, step);
}

bool ISoundNode::AddChild(ISoundOBject* child)
{
    return Adopt(child, nullptr, false);
}

bool ISoundNode::AddChildWithData(ISoundOBject* child, void* data)
{
    return Adopt(child, data, true);
}

bool ISoundNode::Adopt(ISoundOBject* child, void* data, bool attach)
{
    if (!child || child == this || HasChild(child))
        return false;
    m_children.push_back(child);
    if (SoundCast<ISoundNode>(child))
        ++m_nodeChildren;
    child->AddRef();
    child->SetParent(this);
    if (attach)
        child->OnAttach(data);
    Notify(NOTIFY_ADDED, child);
    return true;
}

bool ISoundNode::RemoveChild(ISoundOBject* child)
{
    auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end())
        return false;
    m_children.erase(found);
    if (SoundCast<ISoundNode>(child))
        --m_nodeChildren;
    Notify(NOTIFY_REMOVED, child);
    child->ClearParentField();
    child->Release();
    return true;
}

void ISoundNode::RemoveAllChildren()
{
    while (!m_children.empty())
        RemoveChild(m_children.front());
}

bool ISoundNode::RemoveObject(ISoundOBject* handle)
{
    ISoundOBject* found = FindByObject(handle);
    if (!found || !found->GetParent())
        return false;
    return found->GetParent()->RemoveChild(found);
}

ISoundOBject* ISoundNode::FindByObject(ISoundOBject* object)
{
    if (object == this)
        return this;
    for (ISoundOBject* child : GetChildren())
        if (ISoundOBject* found = child->FindByObject(object))
            return found;
    return nullptr;
}

ISoundOBject* ISoundNode::FindByName(const char* name)
{
    return name ? FindByNameOfLength(name, std::strlen(name)) : nullptr;
}

ISoundOBject* ISoundNode::FindByNameOfLength(const char* name, size_t length)
{
    if (HasName(name, length))
        return this;
    for (ISoundOBject* child : GetChildren())
        if (ISoundOBject* found = child->FindByNameOfLength(name, length))
            return found;
    return nullptr;
}

int32_t ISoundNode::OnUpdate(float dt)
{
    if (!HasFlag(FLAG_ACTIVE))
        return 0;
    SoundRef<ISoundOBject> hold(this);
    const bool held = IsHeld();
    ForEachChild([&](ISoundOBject* child) {
        int32_t result = held ? child->Update(dt) : child->OnUpdate(dt);
        return result != 2;
    });
    return 1;
}

bool ISoundNode::UpdateProcessors(float dt)
{
    if (!ISoundOBject::UpdateProcessors(dt))
        return false;
    SoundRef<ISoundOBject> hold(this);
    const bool held = IsHeld();
    ForEachChild([&](ISoundOBject* child) {
        if (!held || child->IsHeld())
            child->UpdateProcessors(dt);
        return true;
    });
    return true;
}

int32_t ISoundNode::Notify(int32_t code, ISoundOBject* about)
{
    if (code == NOTIFY_REMOVE_ME)
        return RemoveChild(about) ? 1 : 0;
    return ISoundOBject::Notify(code, about);
}

bool ISoundNode::Accept(IVisitor* visitor)
{
    if (!visitor || !visitor->VisitNode(this))
        return false;
    SoundRef<ISoundOBject> hold(this);
    ForEachChild([&](ISoundOBject* child) {
        child->Accept(visitor);
        return true;
    });
    return true;
}

// ---- visitors

bool RemoveInstanceVisitor::VisitNode(ISoundNode* node)
{
    if (!node)
        return false;
    if (SoundCast<CachedSoundNode>(node))
        node->RemoveAllChildren();
    return true;
}

bool PauseVistor::VisitObject(ISoundOBject* object)
{
    if (!object)
        return false;
    if (ISoundInstance* instance = SoundCast<ISoundInstance>(object))
        instance->SetPaused(m_pause);
    return true;
}

bool MuteVistor::VisitObject(ISoundOBject* object)
{
    if (!object)
        return false;
    if (ISoundInstance* instance = SoundCast<ISoundInstance>(object))
        instance->SetMute(m_mute);
    return true;
}

// ---- the library lock

void CreateSoundLibraryLock()
{
    if (g_soundLibraryLock)
        return;
    g_soundLibraryLock = new CRITICAL_SECTION();
    InitializeCriticalSection(g_soundLibraryLock);
}

void DeleteSoundLibraryLock()
{
    if (!g_soundLibraryLock)
        return;
    DeleteCriticalSection(g_soundLibraryLock);
    delete g_soundLibraryLock;
    g_soundLibraryLock = nullptr;
}

// ---- reports

bool ReportSoundAssertion(const char* expression, const char* message, int32_t line, const char* file,
                          std::atomic<bool>* ignoreAlways)
{
    if (ignoreAlways && ignoreAlways->load())
        return false;
    expression = expression ? expression : "";
    message = message ? message : "";
    file = file ? file : "";
    SoundRecord(message);
    // The report's 512 bytes, cut after the last whole character that fits: the texts are
    // code page 949, where a character may take two bytes.
    char text[512];
    const int length = std::snprintf(text, sizeof(text), "%s \n\n File : %s \n Line : %d \n\n sAssert(%s, %s)", message,
                                     file, line, expression, message);
    if (length >= static_cast<int>(sizeof(text)))
    {
        size_t whole = 0;
        while (whole < sizeof(text) - 1)
        {
            const size_t next = whole + (OsIsCp949LeadByte(static_cast<unsigned char>(text[whole])) ? 2 : 1);
            if (next > sizeof(text) - 1)
                break;
            whole = next;
        }
        text[whole] = '\0';
    }
    // Headless, the box itself writes the text to standard error.
    if (!OsIsHeadless())
        OsLogText(OsLogLevel::Error, text);
    switch (MessageBoxA(nullptr, text, kSoundAssertCaption, MB_YESNOCANCEL | MB_ICONWARNING))
    {
    case IDNO: return false;
    case IDCANCEL:
        if (ignoreAlways)
            ignoreAlways->store(true);
        return false;
    default: return IsDebuggerAttached();
    }
}

bool ReportSoundAssertionFormat(const char* expression, int32_t line, const char* file, std::atomic<bool>* ignoreAlways,
                                const char* format, ...)
{
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format ? format : "", args);
    va_end(args);
    return ReportSoundAssertion(expression, message, line, file, ignoreAlways);
}

void ReportSoundDebug(const char* format, ...)
{
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format ? format : "", args);
    va_end(args);
    SoundRecord(message);
    OsLogText(OsLogLevel::Debug, message);
}

void SetSoundReportRecorder(SoundReportRecorder recorder)
{
    CCriticalSectionProxy lock(&g_soundRecorderLock);
    g_soundRecorder = std::move(recorder);
}

const char* SoundCp949(const char* utf8, std::string& storage)
{
    storage = OsUtf8ToCp949(utf8 ? utf8 : "");
    return storage.c_str();
}
