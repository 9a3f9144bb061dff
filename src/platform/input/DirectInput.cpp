/*
 * Serves the DirectInput 8 interfaces from SDL. An event watch feeds one shared hub with keys,
 * mouse buttons, cursor and focus, and the hub hands changes on to the devices of the matching
 * kind. Key and button state is read from the hub, mouse movement is summed up per device, and
 * controllers are read from SDL directly. A device needs its data format, then Acquire, before it
 * can be read; buffered reading also needs a buffer size, set while it is not acquired. The hub's
 * lock guards the hub, the devices and the reference counts, and it is let go before caller
 * callbacks and before SDL calls that may send events. The cursor functions at the end use the
 * hub's position and mark their own warps there.
 */
#include "platform/input/DirectInput.h"

#include "platform/input/Cursor.h"
#include "platform/input/ScanCodes.h"
#include "platform/os/PresentSpace.h"
#include "platform/os/Time.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

// SetDataFormat compares addresses, so a caller has to pass one of these objects and not a copy.
// The last field is the exact size GetDeviceState then demands.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 0x2, 256};
const DIDATAFORMAT c_dfDIMouse2 = {sizeof(DIDATAFORMAT), 0x2, sizeof(DIMOUSESTATE2)};
const DIDATAFORMAT c_dfDIJoystick2 = {sizeof(DIDATAFORMAT), 0x1, sizeof(DIJOYSTATE2)};

const GUID GUID_SysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// The one interface id that DirectInput8Create accepts.
const GUID IID_IDirectInput8W = {0xBF798031, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};

bool DIIsEqualGUID(REFGUID a, REFGUID b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof(a.Data4)) == 0;
}

namespace
{
// Instance GUIDs of game controllers carry the SDL joystick instance id in Data1.
constexpr uint16_t kJoystickGuidData2 = 0x4B45;
constexpr uint16_t kJoystickGuidData3 = 0x4A53;
// Longest buffer a device keeps, whatever DIPROP_BUFFERSIZE asks for.
constexpr DWORD kMaxBufferSize = 4096;
// One wheel notch, as Windows counts it.
constexpr LONG kWheelDelta = 120;
// The six axes and two sliders of DIJOYSTATE2.
constexpr int kJoystickAxes = 8;

// SDL gives a controller a new instance id when it is plugged in again, so such a GUID is good for
// one connection and not worth saving.
GUID JoystickGuid(SDL_JoystickID id)
{
    GUID g{};
    g.Data1 = static_cast<uint32_t>(id);
    g.Data2 = kJoystickGuidData2;
    g.Data3 = kJoystickGuidData3;
    return g;
}

// Recognises the pattern alone; whether the id in Data1 still names a controller is found out in
// CreateDevice.
bool IsJoystickGuid(REFGUID g)
{
    static const uint8_t zero[8] = {};
    return g.Data2 == kJoystickGuidData2 && g.Data3 == kJoystickGuidData3 &&
           std::memcmp(g.Data4, zero, sizeof(zero)) == 0;
}

enum class DeviceKind
{
    Keyboard,
    Mouse,
    Joystick,
};

class Device;

// What SDL has told about the keyboard, the mouse and the focus, shared by every device.
struct InputHub
{
    // Recursive, so a thread already inside may lock it again, for example when an SDL call made
    // there leads back to OnEvent.
    std::recursive_mutex mutex;
    // The DirectInputImpl objects alive: the first installs the event watch, the last removes it.
    int users = 0;
    bool focused = true;
    // Indexed by DIK code, 0x80 for down and 0 for up, which is the layout a keyboard state read
    // copies out.
    BYTE keys[256] = {};
    BYTE buttons[8] = {};
    LONG cursorX = 0; // screen coordinates
    LONG cursorY = 0;
    // The SDL id of the window that last saw the pointer move; SetCursorPos warps there by
    // preference.
    Uint32 cursorWindow = 0;
    bool warpPending = false;
    int warpX = 0; // window coordinates of a pending SetCursorPos
    int warpY = 0;
    // Shared by the devices, so that events read from a keyboard and from a mouse can be put in
    // order.
    DWORD sequence = 0;
    // Not owned: a device enters itself in its constructor and leaves in its destructor.
    std::vector<Device*> devices;

    void OnEvent(const SDL_Event& event);
    void Post(DeviceKind kind, DWORD offset, DWORD data);
    void ReleaseEverything();
};

// Built on first use, so it also serves the cursor functions when no DirectInput object exists.
InputHub& Hub()
{
    static InputHub hub;
    return hub;
}

// The reference counts of the input objects, under the hub's lock; at the last release the
// object deletes itself (`destroy`) outside the lock.
DWORD HubAddRef(DWORD& refs)
{
    std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
    return ++refs;
}

template <class Destroy>
DWORD HubRelease(DWORD& refs, Destroy destroy)
{
    // A copy of the count, since refs is a member of the object that destroy deletes.
    DWORD left;
    {
        std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
        left = --refs;
    }
    // The destructors lock the hub again and call into SDL, which has locks of its own; holding
    // the hub here could deadlock with an event on its way in.
    if (left == 0)
        destroy();
    return left;
}

// SDL runs this as an event is added to its queue, on the thread that adds it, which is why
// OnEvent has to lock.
int SDLCALL WatchEvents(void*, SDL_Event* event)
{
    if (event)
        Hub().OnEvent(*event);
    // SDL ignores the result of a watch; the event stays in the queue for the rest of the program.
    return 1;
}

// The DI button index of an SDL mouse button (left, right, middle, X1, X2, then 6 to 8);
// -1 beyond the eighth.
int ButtonIndex(Uint8 sdlButton)
{
    // SDL numbers the middle button before the right one, DirectInput after it, so the first three
    // cannot be shifted alike. Buttons 6 to 8 become 5 to 7.
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return sdlButton >= 6 && sdlButton <= 8 ? sdlButton - 1 : -1;
    }
}

class DirectInputImpl;

// One class for the three kinds, told apart by m_kind. Being acquired, the buffer and the summed
// movement are per device, so two mouse devices do not take input from each other.
class Device final : public IDirectInputDevice8
{
public:
    Device(DirectInputImpl* owner, DeviceKind kind, SDL_Joystick* joystick);

    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetProperty(DWORD property, const DIPROPHEADER* header) override;
    HRESULT GetProperty(DWORD property, DIPROPHEADER* header) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT GetDeviceState(DWORD size, void* data) override;
    HRESULT GetDeviceData(DWORD size, DIDEVICEOBJECTDATA* data, DWORD* count, DWORD flags) override;
    HRESULT Poll() override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* ref, DWORD flags) override;

    // Called with the hub locked.
    void Post(DWORD offset, DWORD data, DWORD sequence);
    void AddMovement(LONG dx, LONG dy, LONG dz);
    void LoseFocus();
    void Unplug(SDL_JoystickID id);

    DeviceKind m_kind;

private:
    // Private, so that an object can only go through Release.
    ~Device() override;
    HRESULT NotAcquiredResult();
    int AxisOfObject(DWORD obj, DWORD how) const;

    // A counted reference: the DirectInputImpl outlives its devices even if the caller releases it
    // first.
    DirectInputImpl* m_owner;
    // The first reference belongs to the caller who receives the device.
    DWORD m_refs = 1;
    // Null until SetDataFormat; it points at one of the constants above, so nothing is copied or
    // freed.
    const DIDATAFORMAT* m_format = nullptr;
    DWORD m_cooperative = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    bool m_acquired = false;
    // The device was taken away by a focus loss or an unplugging, and no read has reported it yet.
    bool m_lost = false;
    // 0 means unbuffered: Post keeps nothing and GetDeviceData refuses.
    DWORD m_bufferSize = 0;
    bool m_overflow = false;
    // Oldest event first, never more than m_bufferSize of them.
    std::deque<DIDEVICEOBJECTDATA> m_buffer;
    // Movement since the last state read or Acquire.
    LONG m_dx = 0, m_dy = 0, m_dz = 0;
    // Null for keyboard and mouse; otherwise owned and closed by the destructor.
    SDL_Joystick* m_joystick;
    SDL_JoystickID m_joystickId = -1;
    bool m_unplugged = false;
    // Indexed by axis in the order of GetDeviceState, with m_rangeMin below m_rangeMax for each.
    LONG m_rangeMin[kJoystickAxes];
    LONG m_rangeMax[kJoystickAxes];
};

class DirectInputImpl final : public IDirectInput8
{
public:
    DirectInputImpl();
    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT CreateDevice(REFGUID guid, IDirectInputDevice8** device, void* outer) override;
    HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, void* ref, DWORD flags) override;

private:
    ~DirectInputImpl() override;
    bool StartJoysticks();

    DWORD m_refs = 1;
    // Whether this object started SDL's joystick subsystem and so has to quit it.
    bool m_joysticks = false;
};

void InputHub::Post(DeviceKind kind, DWORD offset, DWORD data)
{
    // Rises once per change, even if no device stores it; devices of the same kind get the same
    // number. The caller holds the lock.
    ++sequence;
    for (Device* d : devices)
        if (d->m_kind == kind)
            d->Post(offset, data, sequence);
}

// Posts a release for what is held, so buffered readers see the key-ups too. A second call finds
// everything up and posts nothing.
void InputHub::ReleaseEverything()
{
    for (int k = 0; k < 256; ++k)
        if (keys[k])
        {
            keys[k] = 0;
            Post(DeviceKind::Keyboard, static_cast<DWORD>(k), 0);
        }
    for (int b = 0; b < 8; ++b)
        if (buttons[b])
        {
            buttons[b] = 0;
            Post(DeviceKind::Mouse, DIMOFS_BUTTON0 + static_cast<DWORD>(b), 0);
        }
}

void InputHub::OnEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_WINDOWEVENT:
    case SDL_JOYDEVICEREMOVED: break;
    default: return; // not ours: no need to take the lock
    }
    std::lock_guard<std::recursive_mutex> lock(mutex);
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // 0 means that the scan code has no DIK code.
        const int dik = DIKFromScancode(event.key.keysym.scancode);
        const BYTE value = event.type == SDL_KEYDOWN ? 0x80 : 0;
        // A held key makes one event: SDL's repeats and reports that change nothing are dropped.
        if (dik == 0 || event.key.repeat || keys[dik] == value)
            return;
        keys[dik] = value;
        Post(DeviceKind::Keyboard, static_cast<DWORD>(dik), value);
        return;
    }
    case SDL_MOUSEMOTION: {
        // In the game's screen space: the pixels of the window's back buffer.
        OsWindowToScreen(SDL_GetWindowFromID(event.motion.windowID), event.motion.x, event.motion.y, cursorX, cursorY);
        cursorWindow = event.motion.windowID;
        if (warpPending)
        {
            // Cleared by whichever motion comes next, so a warp that reports nothing can hide at
            // most one later motion, and only one landing on the same spot.
            warpPending = false;
            if (event.motion.x == warpX && event.motion.y == warpY)
                return; // our own SetCursorPos, not a movement of the mouse
        }
        // Movement goes both into the sums for GetDeviceState and into the buffer for
        // GetDeviceData; reading one does not use up the other.
        for (Device* d : devices)
            if (d->m_kind == DeviceKind::Mouse)
                d->AddMovement(event.motion.xrel, event.motion.yrel, 0);
        // An axis that did not move posts nothing. Negative steps travel as unsigned: -3 is stored
        // as 0xFFFFFFFD and is cast back by the reader.
        if (event.motion.xrel)
            Post(DeviceKind::Mouse, DIMOFS_X, static_cast<DWORD>(event.motion.xrel));
        if (event.motion.yrel)
            Post(DeviceKind::Mouse, DIMOFS_Y, static_cast<DWORD>(event.motion.yrel));
        return;
    }
    case SDL_MOUSEWHEEL: {
        LONG dz = event.wheel.y * kWheelDelta;
        // SDL marks a wheel whose direction is reversed; the sign is turned back so that the
        // device gives the usual one. Two notches up are 240.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            dz = -dz;
        // Purely sideways scrolling arrives with y equal to 0.
        if (dz == 0)
            return;
        for (Device* d : devices)
            if (d->m_kind == DeviceKind::Mouse)
                d->AddMovement(0, 0, dz);
        Post(DeviceKind::Mouse, DIMOFS_Z, static_cast<DWORD>(dz));
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int b = ButtonIndex(event.button.button);
        const BYTE value = event.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0;
        if (b < 0 || buttons[b] == value)
            return;
        buttons[b] = value;
        Post(DeviceKind::Mouse, DIMOFS_BUTTON0 + static_cast<DWORD>(b), value);
        return;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            // Keys held when the focus goes never see their key-up: they are all up now.
            ReleaseEverything();
            // Comes after the releases, which the devices must receive while still acquired.
            // Background devices keep them in the buffer; foreground devices drop theirs in
            // LoseFocus.
            focused = false;
            for (Device* d : devices)
                d->LoseFocus();
        }
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            focused = true;
        return;
    case SDL_JOYDEVICEREMOVED:
        for (Device* d : devices)
            if (d->m_kind == DeviceKind::Joystick)
                d->Unplug(event.jdevice.which);
        return;
    default: return;
    }
}

// ---- Device ----

Device::Device(DirectInputImpl* owner, DeviceKind kind, SDL_Joystick* joystick)
    : m_kind(kind), m_owner(owner), m_joystick(joystick)
{
    // Given back as the last step of the destructor.
    owner->AddRef();
    if (joystick)
        m_joystickId = SDL_JoystickInstanceID(joystick);
    for (int i = 0; i < kJoystickAxes; ++i)
    {
        // DirectInput's default axis range.
        m_rangeMin[i] = 0;
        m_rangeMax[i] = 65535;
    }
    // Joining the list comes last: from then on an event on another thread may reach the device,
    // so its fields have to be set.
    std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
    Hub().devices.push_back(this);
}

Device::~Device()
{
    {
        // Leaves the list first, so that no event finds a device being taken down. The block ends
        // the lock before SDL is called.
        std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
        auto& list = Hub().devices;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    if (m_joystick)
        SDL_JoystickClose(m_joystick);
    // Must follow the closing of the joystick: this may destroy the owner, which then shuts down
    // SDL's joystick subsystem.
    m_owner->Release();
}

DWORD Device::AddRef()
{
    return HubAddRef(m_refs);
}

DWORD Device::Release()
{
    return HubRelease(m_refs, [this] { delete this; });
}

HRESULT Device::SetDataFormat(const DIDATAFORMAT* format)
{
    std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
    if (m_acquired)
        return DIERR_ACQUIRED;
    // Each kind takes exactly one format, so GetDeviceState can fill a fixed structure.
    const DIDATAFORMAT* expected = m_kind == DeviceKind::Keyboard ? &c_dfDIKeyboard
                                   : m_kind == DeviceKind::Mouse  ? &c_dfDIMouse2
                                                                  : &c_dfDIJoystick2;
    if (format != expected)
        return DIERR_INVALIDPARAM;
    m_format = format;
    return DI_OK;
}

HRESULT Device::SetCooperativeLevel(HWND, DWORD flags)
{
    std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
    // Exactly one flag of each pair must be given. With both, the masked value equals neither of
    // them, and with none it is 0, so both cases fail below.
    const DWORD share = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
    const DWORD place = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
    if ((share != DISCL_EXCLUSIVE && share != DISCL_NONEXCLUSIVE) ||
        (place != DISCL_FOREGROUND && place != DISCL_BACKGROUND) ||
        (flags & ~(DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NOWINKEY)))
        return DIERR_INVALIDPARAM;
    // As in DirectInput, the keyboard cannot be held exclusively in the background.
    if (m_kind == DeviceKind::Keyboard && share == DISCL_EXCLUSIVE && place == DISCL_BACKGROUND)
        return DIERR_UNSUPPORTED;
    if (m_acquired)
        return DIERR_ACQUIRED;
    // Acquire and LoseFocus look at the foreground flag kept here; a device never given a level is
    // nonexclusive and in the background.
    m_cooperative = flags;
    return DI_OK;
}

// Turns a property's object into an axis index, or -1 if there is no such axis. By offset, 8 is 8
// / 4 = 2, the third axis; by id, the instance number is the index. Both match what EnumObjects
// reports. DIPH_DEVICE names no single axis and gives -1.
int Device::AxisOfObject(DWORD obj, DWORD how) const
{
    int axis = -1;
    if (how == DIPH_BYID)
    {
        if ((obj & DIDFT_AXIS) == 0)
            return -1;
        axis = DIDFT_GETINSTANCE(obj);
    }
    else if (how == DIPH_BYOFFSET)
    {
        if (obj % sizeof(LONG) != 0)
            return -1;
        axis = static_cast<int>(obj / sizeof(LONG));
    }
    // Axes the controller does not have are refused, as are those past the eighth.
    const int count = m_joystick ? std::min(SDL_JoystickNumAxes(m_joystick), kJoystickAxes) : 0;
    return axis >= 0 && axis < count ? axis : -1;
}

HRESULT Device::SetProperty(DWORD property, const DIPROPHEADER* header)
{
    // The header is the start of a larger structure; dwHeaderSize is checked here and dwSize
    // before each cast to the full type.
    if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER))
        return DIERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
    if (property == DIPROP_BUFFERSIZE)
    {
        if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE || header->dwObj != 0)
            return DIERR_INVALIDPARAM;
        // The buffer size is fixed while acquired; the axis range below may change at any time.
        if (m_acquired)
            return DIERR_ACQUIRED;
        m_bufferSize = std::min(reinterpret_cast<const DIPROPDWORD*>(header)->dwData, kMaxBufferSize);
        // Changing the size drops what was waiting, so the buffer cannot hold more than the new
        // limit.
        m_buffer.clear();
        m_overflow = false;
        return DI_OK;
    }
    if (property == DIPROP_RANGE)
    {
        if (m_kind != DeviceKind::Joystick)
            return DIERR_UNSUPPORTED;
        if (header->dwSize != sizeof(DIPROPRANGE))
            return DIERR_INVALIDPARAM;
        const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
        // An empty or reversed range is refused, which keeps the span in ScaleAxis positive.
        if (range->lMin >= range->lMax)
            return DIERR_INVALIDPARAM;
        if (header->dwHow == DIPH_DEVICE)
        {
            // Sets all eight, including axes the controller lacks, since those are still reported
            // in the state.
            for (int i = 0; i < kJoystickAxes; ++i)
            {
                m_rangeMin[i] = range->lMin;
                m_rangeMax[i] = range->lMax;
            }
            return DI_OK;
        }
        const int axis = AxisOfObject(header->dwObj, header->dwHow);
        if (axis < 0)
            return DIERR_OBJECTNOTFOUND;
        m_rangeMin[axis] = range->lMin;
        m_rangeMax[axis] = range->lMax;
        return DI_OK;
    }
    return DIERR_UNSUPPORTED;
}

HRESULT Device::GetProperty(DWORD property, DIPROPHEADER* header)
{
    if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER))
        return DIERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
    if (property == DIPROP_BUFFERSIZE)
    {
        if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE)
            return DIERR_INVALIDPARAM;
        // The size in force, which can be smaller than the one asked for: 10000 reads back as
        // 4096.
        reinterpret_cast<DIPROPDWORD*>(header)->dwData = m_bufferSize;
        return DI_OK;
    }
    if (property == DIPROP_RANGE && m_kind == DeviceKind::Joystick)
    {
        if (header->dwSize != sizeof(DIPROPRANGE))
            return DIERR_INVALIDPARAM;
        // The range is read axis by axis; a request for the whole device ends in
        // DIERR_OBJECTNOTFOUND.
        const int axis = AxisOfObject(header->dwObj, header->dwHow);
        if (axis < 0)
            return DIERR_OBJECTNOTFOUND;
        auto* range = reinterpret_cast<DIPROPRANGE*>(header);
        range->lMin = m_rangeMin[axis];
        range->lMax = m_rangeMax[axis];
        return DI_OK;
    }
    return DIERR_UNSUPPORTED;
}

HRESULT Device::Acquire()
{
    std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
    // SetDataFormat has to come first.
    if (!m_format)
        return DIERR_INVALIDPARAM;
    if (m_unplugged)
        return DIERR_UNPLUGGED;
    if (m_acquired)
        return DI_NOEFFECT;
    // A foreground device can be acquired only while the program has the focus, so after a focus
    // loss the caller retries until this passes.
    if ((m_cooperative & DISCL_FOREGROUND) && !Hub().focused)
        return DIERR_OTHERAPPHASPRIO;
    // Starts from nothing: movement and events from before are gone. A key already held still
    // shows in the state, which comes from the hub, but makes no event.
    m_acquired = true;
    m_lost = false;
    m_buffer.clear();
    m_overflow = false;
    m_dx = m_dy = m_dz = 0;
    return DI_OK;
}

HRESULT Device::Unacquire()
{
    std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
    if (!m_acquired)
        return DI_NOEFFECT;
    // The buffer is left as it is; it cannot be read now and the next Acquire empties it.
    m_acquired = false;
    return DI_OK;
}

HRESULT Device::NotAcquiredResult()
{
    // The first read after the device was taken away says so; later ones only that it is
    // not acquired.
    if (m_lost)
    {
        m_lost = false;
        return DIERR_INPUTLOST;
    }
    return DIERR_NOTACQUIRED;
}

namespace
{
LONG ScaleAxis(Sint16 value, LONG lo, LONG hi)
{
    // 64 bits, because a wide range times 65535 does not fit in 32.
    const int64_t span = static_cast<int64_t>(hi) - lo;
    // Maps -32768 to lo and 32767 to hi. For -1000..1000 a value of 0 gives -1000 + 32768 * 2000 /
    // 65535 = 0.
    return static_cast<LONG>(lo + (static_cast<int64_t>(value) + 32768) * span / 65535);
}

// Hundredths of a degree clockwise from up; a centred hat gives the all-ones value.
DWORD PovOfHat(Uint8 hat)
{
    switch (hat)
    {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return 0xFFFFFFFFu;
    }
}
} // namespace

HRESULT Device::GetDeviceState(DWORD size, void* data)
{
    std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
    if (!m_format)
        return DIERR_INVALIDPARAM;
    // The size must match the format exactly, as the copies below write that whole structure.
    if (!data || size != m_format->dwDataSize)
        return DIERR_INVALIDPARAM;
    if (!m_acquired)
        return NotAcquiredResult();
    InputHub& hub = Hub();
    switch (m_kind)
    {
    case DeviceKind::Keyboard: std::memcpy(data, hub.keys, 256); break;
    case DeviceKind::Mouse: {
        DIMOUSESTATE2 state{};
        state.lX = m_dx;
        state.lY = m_dy;
        state.lZ = m_dz;
        std::memcpy(state.rgbButtons, hub.buttons, sizeof(state.rgbButtons));
        // Reading uses the movement up: the next read gives only what came after this one. Buttons
        // are a state and stay.
        m_dx = m_dy = m_dz = 0;
        std::memcpy(data, &state, sizeof(state));
        break;
    }
    case DeviceKind::Joystick: {
        DIJOYSTATE2 state{};
        // The position in this table is the axis number used by the ranges, by AxisOfObject and by
        // EnumObjects; reordering it would break all three.
        LONG* axes[kJoystickAxes] = {&state.lX,  &state.lY,  &state.lZ,           &state.lRx,
                                     &state.lRy, &state.lRz, &state.rglSlider[0], &state.rglSlider[1]};
        // The values are those of SDL's last update; Poll is what asks for a fresh one.
        const int axisCount = std::min(SDL_JoystickNumAxes(m_joystick), kJoystickAxes);
        for (int i = 0; i < kJoystickAxes; ++i)
        {
            // An axis the controller lacks reads as 0 before scaling, the middle of its range.
            const Sint16 raw = i < axisCount ? SDL_JoystickGetAxis(m_joystick, i) : 0;
            *axes[i] = ScaleAxis(raw, m_rangeMin[i], m_rangeMax[i]);
        }
        const int hats = std::min(SDL_JoystickNumHats(m_joystick), 4);
        // Hats that do not exist are reported as centred.
        for (int i = 0; i < 4; ++i)
            state.rgdwPOV[i] = i < hats ? PovOfHat(SDL_JoystickGetHat(m_joystick, i)) : 0xFFFFFFFFu;
        const int buttons = std::min(SDL_JoystickNumButtons(m_joystick), 128);
        for (int i = 0; i < buttons; ++i)
            state.rgbButtons[i] = SDL_JoystickGetButton(m_joystick, i) ? 0x80 : 0;
        std::memcpy(data, &state, sizeof(state));
        break;
    }
    }
    return DI_OK;
}

HRESULT Device::GetDeviceData(DWORD size, DIDEVICEOBJECTDATA* data, DWORD* count, DWORD flags)
{
    constexpr DWORD DIGDD_PEEK = 1;
    std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
    if (!count || size != sizeof(DIDEVICEOBJECTDATA) || (flags & ~DIGDD_PEEK))
        return DIERR_INVALIDPARAM;
    if (!m_acquired)
    {
        *count = 0;
        return NotAcquiredResult();
    }
    if (m_bufferSize == 0)
    {
        *count = 0;
        return DIERR_NOTBUFFERED;
    }
    // *count comes in as the room in data and goes out as the number of events: room for 10 with 4
    // waiting gives 4.
    const DWORD n = std::min<DWORD>(*count, static_cast<DWORD>(m_buffer.size()));
    // With data null nothing is copied, yet the events are still removed below unless peeking, so
    // the call empties the buffer.
    for (DWORD i = 0; i < n && data; ++i)
        data[i] = m_buffer[i];
    if (!(flags & DIGDD_PEEK))
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + n);
    *count = n;
    // An overflow is told together with the events that were kept, which are delivered all the
    // same. A peek leaves both the events and the flag for the next read.
    const HRESULT result = m_overflow ? DI_BUFFEROVERFLOW : DI_OK;
    if (!(flags & DIGDD_PEEK))
        m_overflow = false;
    return result;
}

HRESULT Device::Poll()
{
    {
        // A first check in a block of its own, so that the lock is free again for the update.
        std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
        if (!m_acquired)
            return NotAcquiredResult();
        if (m_kind != DeviceKind::Joystick)
            return DI_NOEFFECT;
    }
    // Outside the lock: the update may send SDL events, which come back to the hub.
    SDL_JoystickUpdate();
    std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
    // Looked at afresh, as the update may have brought the removal event and with it Unplug.
    if (m_unplugged || !SDL_JoystickGetAttached(m_joystick))
    {
        m_unplugged = true;
        m_acquired = false;
        return DIERR_INPUTLOST;
    }
    return DI_OK;
}

HRESULT Device::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* ref, DWORD flags)
{
    if (!callback)
        return DIERR_INVALIDPARAM;
    // Gathered under the lock and handed out after it, so the callback may call back into the
    // device without holding up input.
    std::vector<DIDEVICEOBJECTINSTANCEA> objects;
    auto add = [&](DWORD type, WORD instance, DWORD offset, const char* kind) {
        // The low byte of the flags selects types of object; DIDFT_ALL lets everything through.
        if (flags != DIDFT_ALL && (type & flags & 0xFF) == 0)
            return;
        DIDEVICEOBJECTINSTANCEA o{};
        o.dwSize = sizeof(o);
        o.dwOfs = offset;
        // Type and instance together make the id that SetProperty and GetProperty take with
        // DIPH_BYID.
        o.dwType = type | DIDFT_MAKEINSTANCE(instance);
        std::snprintf(o.tszName, sizeof(o.tszName), "%s %u", kind, static_cast<unsigned>(instance));
        objects.push_back(o);
    };
    {
        std::lock_guard<std::recursive_mutex> lock(Hub().mutex);
        switch (m_kind)
        {
        case DeviceKind::Keyboard:
            // Starts at 1, because DIK code 0 stands for no key.
            for (WORD k = 1; k < 256; ++k)
                add(DIDFT_PSHBUTTON, k, k, "Key");
            break;
        case DeviceKind::Mouse:
            add(DIDFT_RELAXIS, 0, DIMOFS_X, "Axis");
            add(DIDFT_RELAXIS, 1, DIMOFS_Y, "Axis");
            add(DIDFT_RELAXIS, 2, DIMOFS_Z, "Axis");
            for (WORD b = 0; b < 8; ++b)
                add(DIDFT_PSHBUTTON, b, DIMOFS_BUTTON0 + b, "Button");
            break;
        case DeviceKind::Joystick: {
            const int axes = std::min(SDL_JoystickNumAxes(m_joystick), kJoystickAxes);
            for (int i = 0; i < axes; ++i)
                add(DIDFT_ABSAXIS, static_cast<WORD>(i), static_cast<DWORD>(i * sizeof(LONG)), "Axis");
            const int hats = std::min(SDL_JoystickNumHats(m_joystick), 4);
            for (int i = 0; i < hats; ++i)
                add(DIDFT_POV, static_cast<WORD>(i), static_cast<DWORD>(offsetof(DIJOYSTATE2, rgdwPOV) + i * 4), "Hat");
            const int buttons = std::min(SDL_JoystickNumButtons(m_joystick), 128);
            for (int i = 0; i < buttons; ++i)
                add(DIDFT_PSHBUTTON, static_cast<WORD>(i), static_cast<DWORD>(offsetof(DIJOYSTATE2, rgbButtons) + i),
                    "Button");
            break;
        }
        }
    }
    for (const auto& o : objects)
        if (callback(&o, ref) == DIENUM_STOP)
            break;
    return DI_OK;
}

void Device::Post(DWORD offset, DWORD data, DWORD sequence)
{
    if (!m_acquired || m_bufferSize == 0)
        return;
    // A full buffer keeps the old events and drops the new one: with a size of 2 and two waiting,
    // the third is lost and the flag tells the reader.
    if (m_buffer.size() >= m_bufferSize)
    {
        m_overflow = true;
        return;
    }
    DIDEVICEOBJECTDATA e{};
    e.dwOfs = offset;
    e.dwData = data;
    e.dwTimeStamp = timeGetTime();
    e.dwSequence = sequence;
    m_buffer.push_back(e);
}

void Device::AddMovement(LONG dx, LONG dy, LONG dz)
{
    // Movement made while the device is not acquired is not saved up for later.
    if (!m_acquired)
        return;
    m_dx += dx;
    m_dy += dy;
    m_dz += dz;
}

void Device::LoseFocus()
{
    // Background devices read on without the focus. A foreground device stays lost when the focus
    // returns, until its user calls Acquire again.
    if (m_acquired && (m_cooperative & DISCL_FOREGROUND))
    {
        m_acquired = false;
        m_lost = true;
        m_buffer.clear();
        m_overflow = false;
    }
}

void Device::Unplug(SDL_JoystickID id)
{
    if (m_joystickId != id)
        return;
    // Never reset: Acquire refuses from now on, and a controller plugged in again needs a new
    // device.
    m_unplugged = true;
    if (m_acquired)
    {
        m_acquired = false;
        m_lost = true;
    }
}

// ---- DirectInputImpl ----

DirectInputImpl::DirectInputImpl()
{
    // SDL counts the starts of a subsystem, so each object pairs this with the quit in its
    // destructor.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    InputHub& hub = Hub();
    bool first;
    {
        std::lock_guard<std::recursive_mutex> lock(hub.mutex);
        // True for the object that finds the count at 0; the count is raised in the same step
        // under the lock, so two threads cannot both be first.
        first = hub.users++ == 0;
        if (first)
        {
            // A new start: what happened while nobody listened is unknown, so all is up.
            std::memset(hub.keys, 0, sizeof(hub.keys));
            std::memset(hub.buttons, 0, sizeof(hub.buttons));
            // Focused until SDL says otherwise: an unfocused window gets no input events
            // anyway, and some video drivers (offscreen) never report a focus at all.
            hub.focused = true;
        }
    }
    // Outside the lock: SDL calls the watch under a lock of its own.
    if (first)
        SDL_AddEventWatch(WatchEvents, nullptr);
}

DirectInputImpl::~DirectInputImpl()
{
    bool last;
    {
        InputHub& hub = Hub();
        std::lock_guard<std::recursive_mutex> lock(hub.mutex);
        last = --hub.users == 0;
    }
    // Outside the lock, as when the watch was added.
    if (last)
        SDL_DelEventWatch(WatchEvents, nullptr);
    if (m_joysticks)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

DWORD DirectInputImpl::AddRef()
{
    return HubAddRef(m_refs);
}

DWORD DirectInputImpl::Release()
{
    return HubRelease(m_refs, [this] { delete this; });
}

bool DirectInputImpl::StartJoysticks()
{
    // Started when controllers are first asked for, and once per object; a failed start is tried
    // again at the next call.
    if (!m_joysticks)
        m_joysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    return m_joysticks;
}

HRESULT DirectInputImpl::CreateDevice(REFGUID guid, IDirectInputDevice8** device, void* outer)
{
    if (!device)
        return DIERR_INVALIDPARAM;
    *device = nullptr;
    // Aggregation is not supported; *device is already null by then, so a failed call leaves no
    // stale pointer.
    if (outer)
        return DIERR_NOINTERFACE;
    if (DIIsEqualGUID(guid, GUID_SysKeyboard))
    {
        *device = new Device(this, DeviceKind::Keyboard, nullptr);
        return DI_OK;
    }
    if (DIIsEqualGUID(guid, GUID_SysMouse))
    {
        *device = new Device(this, DeviceKind::Mouse, nullptr);
        return DI_OK;
    }
    if (IsJoystickGuid(guid) && StartJoysticks())
    {
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i)
        {
            // SDL's index shifts as controllers come and go, so the one wanted is looked up by the
            // instance id from its GUID.
            if (SDL_JoystickGetDeviceInstanceID(i) != static_cast<SDL_JoystickID>(guid.Data1))
                continue;
            SDL_Joystick* joystick = SDL_JoystickOpen(i);
            if (!joystick)
                return DIERR_DEVICENOTREG;
            *device = new Device(this, DeviceKind::Joystick, joystick);
            return DI_OK;
        }
    }
    return DIERR_DEVICENOTREG;
}

HRESULT DirectInputImpl::EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, void* ref, DWORD)
{
    if (!callback || deviceClass > DI8DEVCLASS_GAMECTRL)
        return DIERR_INVALIDPARAM;
    // Collected before the first callback, so a callback that creates devices does not disturb the
    // loop over SDL's list.
    std::vector<DIDEVICEINSTANCEA> found;
    auto add = [&](const GUID& guid, DWORD type, const char* name) {
        DIDEVICEINSTANCEA d{};
        d.dwSize = sizeof(d);
        d.guidInstance = guid;
        d.guidProduct = guid;
        d.dwDevType = type;
        std::snprintf(d.tszInstanceName, sizeof(d.tszInstanceName), "%s", name);
        std::snprintf(d.tszProductName, sizeof(d.tszProductName), "%s", name);
        found.push_back(d);
    };
    // dwDevType: DirectInput 8's device types (keyboard 0x13, mouse 0x12, gamepad 0x15).
    if (deviceClass == DI8DEVCLASS_ALL || deviceClass == DI8DEVCLASS_POINTER)
        add(GUID_SysMouse, 0x12, "Mouse");
    if (deviceClass == DI8DEVCLASS_ALL || deviceClass == DI8DEVCLASS_KEYBOARD)
        add(GUID_SysKeyboard, 0x13, "Keyboard");
    if ((deviceClass == DI8DEVCLASS_ALL || deviceClass == DI8DEVCLASS_GAMECTRL) && StartJoysticks())
    {
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i)
        {
            // SDL may have no name for a controller, and a null must not reach the "%s" in add.
            const char* name = SDL_JoystickNameForIndex(i);
            add(JoystickGuid(SDL_JoystickGetDeviceInstanceID(i)), 0x15, name ? name : "Controller");
        }
    }
    // The guidInstance handed out here is what CreateDevice accepts; the callback ends the listing
    // by returning DIENUM_STOP.
    for (const auto& d : found)
        if (callback(&d, ref) == DIENUM_STOP)
            break;
    return DI_OK;
}
} // namespace

HRESULT DirectInput8Create(void*, DWORD version, REFGUID iid, void** out, void* outer)
{
    if (!out)
        return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (outer)
        return DIERR_NOINTERFACE;
    // Callers built for an older version are refused, newer ones are let through.
    if (version < DIRECTINPUT_VERSION)
        return DIERR_INVALIDPARAM;
    if (!DIIsEqualGUID(iid, IID_IDirectInput8W))
        return DIERR_NOINTERFACE;
    *out = static_cast<IDirectInput8*>(new DirectInputImpl());
    return DI_OK;
}

// ---- The system cursor ----

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    // SDL is not asked: the position moves with the motion events the watch receives, so without a
    // DirectInput object only SetCursorPos changes it.
    InputHub& hub = Hub();
    std::lock_guard<std::recursive_mutex> lock(hub.mutex);
    point->x = hub.cursorX;
    point->y = hub.cursorY;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    InputHub& hub = Hub();
    SDL_Window* window = nullptr;
    int wx = 0, wy = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(hub.mutex);
        // Stored at once, so that GetCursorPos gives the new place even if there is no window to
        // warp in.
        hub.cursorX = x;
        hub.cursorY = y;
        if (SDL_WasInit(SDL_INIT_VIDEO))
            window = SDL_GetWindowFromID(hub.cursorWindow);
        // Before the first motion no window is known, and the known one may be gone; the window
        // under the pointer is then used.
        if (!window && SDL_WasInit(SDL_INIT_VIDEO))
            window = SDL_GetMouseFocus();
        if (window)
        {
            OsScreenToWindow(window, x, y, wx, wy);
            // Set before the warp is made, since the motion event it causes is compared with these
            // values.
            hub.warpPending = true;
            hub.warpX = wx;
            hub.warpY = wy;
        }
    }
    // Outside the lock: the warp reports a motion event, which comes back to the hub.
    if (window)
        SDL_WarpMouseInWindow(window, wx, wy);
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return 500;
}
