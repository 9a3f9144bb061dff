#pragma once
// DirectInput 8 in the shape the game's input code uses it: one DirectInput object that
// creates the system keyboard, the system mouse and game controllers. The devices are fed
// by SDL: every SDL event reaches them through an event watch, whoever drains the queue,
// so scripted events (SDL_PushEvent) drive them exactly as the real ones do.
//
// Keyboard: 256 key bytes indexed by DIK_* scan code (bit 7 set = down). Mouse: relative
// movement since the last read, the wheel (120 per notch, positive away from the user)
// and 8 buttons. Controller: axes scaled to the range set with DIPROP_RANGE, 4 hats and
// 128 buttons. Foreground devices lose their acquisition when the window loses the focus,
// and every key and button reads as up from then on.
#include "platform/input/DIKeys.h"
#include "platform/os/WinTypes.h"

#include <cstddef>

typedef int32_t HRESULT;

#ifndef GUID_DEFINED
#define GUID_DEFINED
struct GUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
#endif
typedef const GUID& REFGUID;
bool DIIsEqualGUID(REFGUID a, REFGUID b);

#ifndef SUCCEEDED
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#endif
#ifndef FAILED
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#endif

// Results.
constexpr HRESULT DI_OK = 0;
constexpr HRESULT DI_NOEFFECT = 1;                                        // S_FALSE
constexpr HRESULT DI_BUFFEROVERFLOW = 1;                                  // S_FALSE: events were lost
constexpr HRESULT DI_PROPNOEFFECT = 1;                                    // S_FALSE
constexpr HRESULT DIERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);  // E_NOTIMPL
constexpr HRESULT DIERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);  // E_NOINTERFACE
constexpr HRESULT DIERR_GENERIC = static_cast<HRESULT>(0x80004005u);      // E_FAIL
constexpr HRESULT DIERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);  // E_OUTOFMEMORY
constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u); // E_INVALIDARG
constexpr HRESULT DIERR_NOTINITIALIZED = static_cast<HRESULT>(0x80070015u);
constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u); // REGDB_E_CLASSNOTREG
constexpr HRESULT DIERR_OBJECTNOTFOUND = static_cast<HRESULT>(0x80070002u);
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x800700AAu);
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT DIERR_NOTBUFFERED = static_cast<HRESULT>(0x80040207u);
constexpr HRESULT DIERR_UNPLUGGED = static_cast<HRESULT>(0x80040209u);

constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

// Cooperative levels.
constexpr DWORD DISCL_EXCLUSIVE = 0x00000001u;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x00000002u;
constexpr DWORD DISCL_FOREGROUND = 0x00000004u;
constexpr DWORD DISCL_BACKGROUND = 0x00000008u;
constexpr DWORD DISCL_NOWINKEY = 0x00000010u;

// Device enumeration.
constexpr DWORD DI8DEVCLASS_ALL = 0;
constexpr DWORD DI8DEVCLASS_DEVICE = 1;
constexpr DWORD DI8DEVCLASS_POINTER = 2;
constexpr DWORD DI8DEVCLASS_KEYBOARD = 3;
constexpr DWORD DI8DEVCLASS_GAMECTRL = 4;
constexpr DWORD DIEDFL_ALLDEVICES = 0x00000000u;
constexpr DWORD DIEDFL_ATTACHEDONLY = 0x00000001u;
constexpr BOOL DIENUM_STOP = 0;
constexpr BOOL DIENUM_CONTINUE = 1;

// Device object types (EnumObjects filter and DIDEVICEOBJECTINSTANCE::dwType).
constexpr DWORD DIDFT_ALL = 0x00000000u;
constexpr DWORD DIDFT_RELAXIS = 0x00000001u;
constexpr DWORD DIDFT_ABSAXIS = 0x00000002u;
constexpr DWORD DIDFT_AXIS = 0x00000003u;
constexpr DWORD DIDFT_PSHBUTTON = 0x00000004u;
constexpr DWORD DIDFT_TGLBUTTON = 0x00000008u;
constexpr DWORD DIDFT_BUTTON = 0x0000000Cu;
constexpr DWORD DIDFT_POV = 0x00000010u;
#define DIDFT_MAKEINSTANCE(n) (static_cast<DWORD>(static_cast<WORD>(n)) << 8)
#define DIDFT_GETINSTANCE(n) (static_cast<WORD>((n) >> 8))

// Properties (the numbers DirectInput gives them).
constexpr DWORD DIPROP_BUFFERSIZE = 1;
constexpr DWORD DIPROP_RANGE = 4;
constexpr DWORD DIPH_DEVICE = 0;
constexpr DWORD DIPH_BYOFFSET = 1;
constexpr DWORD DIPH_BYID = 2;

struct DIPROPHEADER
{
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};
struct DIPROPDWORD
{
    DIPROPHEADER diph;
    DWORD dwData;
};
struct DIPROPRANGE
{
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
};

// Data formats. A device takes only the format of its kind.
struct DIDATAFORMAT
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDataSize; // bytes of the state GetDeviceState fills
};
extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIMouse2;
extern const DIDATAFORMAT c_dfDIJoystick2;

// Device states.
struct DIMOUSESTATE2
{
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[8];
};
static_assert(sizeof(DIMOUSESTATE2) == 20);

struct DIJOYSTATE2
{
    LONG lX, lY, lZ;
    LONG lRx, lRy, lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4]; // hundredths of a degree clockwise from up; 0xFFFFFFFF = centred
    BYTE rgbButtons[128];
    LONG lVX, lVY, lVZ, lVRx, lVRy, lVRz;
    LONG rglVSlider[2];
    LONG lAX, lAY, lAZ, lARx, lARy, lARz;
    LONG rglASlider[2];
    LONG lFX, lFY, lFZ, lFRx, lFRy, lFRz;
    LONG rglFSlider[2];
};
static_assert(sizeof(DIJOYSTATE2) == 272);

// Offsets of buffered mouse data.
constexpr DWORD DIMOFS_X = offsetof(DIMOUSESTATE2, lX);
constexpr DWORD DIMOFS_Y = offsetof(DIMOUSESTATE2, lY);
constexpr DWORD DIMOFS_Z = offsetof(DIMOUSESTATE2, lZ);
constexpr DWORD DIMOFS_BUTTON0 = offsetof(DIMOUSESTATE2, rgbButtons);
constexpr DWORD DIMOFS_BUTTON1 = DIMOFS_BUTTON0 + 1;
constexpr DWORD DIMOFS_BUTTON2 = DIMOFS_BUTTON0 + 2;
constexpr DWORD DIMOFS_BUTTON3 = DIMOFS_BUTTON0 + 3;
constexpr DWORD DIMOFS_BUTTON4 = DIMOFS_BUTTON0 + 4;
constexpr DWORD DIMOFS_BUTTON5 = DIMOFS_BUTTON0 + 5;
constexpr DWORD DIMOFS_BUTTON6 = DIMOFS_BUTTON0 + 6;
constexpr DWORD DIMOFS_BUTTON7 = DIMOFS_BUTTON0 + 7;

// One buffered event: for the keyboard dwOfs is the DIK code and the low byte of dwData
// is 0x80 (down) or 0 (up); for the mouse dwOfs is a DIMOFS_* and dwData the movement or
// the button byte.
struct DIDEVICEOBJECTDATA
{
    DWORD dwOfs;
    DWORD dwData;
    DWORD dwTimeStamp;
    DWORD dwSequence;
    uintptr_t uAppData;
};

struct DIDEVICEINSTANCEA
{
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    char tszInstanceName[260];
    char tszProductName[260];
};
struct DIDEVICEOBJECTINSTANCEA
{
    DWORD dwSize;
    DWORD dwOfs;
    DWORD dwType;
    char tszName[260];
};
typedef BOOL (*LPDIENUMDEVICESCALLBACKA)(const DIDEVICEINSTANCEA* instance, void* ref);
typedef BOOL (*LPDIENUMDEVICEOBJECTSCALLBACKA)(const DIDEVICEOBJECTINSTANCEA* object, void* ref);

extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;
extern const GUID IID_IDirectInput8W;

// The COM reference count: AddRef and Release return the count after the change; an
// object deletes itself when it reaches 0. A device holds a reference to the DirectInput
// object that made it.
class IDirectInputDevice8
{
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetProperty(DWORD property, const DIPROPHEADER* header) = 0;
    virtual HRESULT GetProperty(DWORD property, DIPROPHEADER* header) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
    // size is sizeof(DIDEVICEOBJECTDATA); *count is the room on entry and the number
    // fetched on return.
    virtual HRESULT GetDeviceData(DWORD size, DIDEVICEOBJECTDATA* data, DWORD* count, DWORD flags) = 0;
    virtual HRESULT Poll() = 0;
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* ref, DWORD flags) = 0;

protected:
    virtual ~IDirectInputDevice8() = default;
};
typedef IDirectInputDevice8* LPDIRECTINPUTDEVICE8;

class IDirectInput8
{
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    virtual HRESULT CreateDevice(REFGUID guid, IDirectInputDevice8** device, void* outer) = 0;
    virtual HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, void* ref, DWORD flags) = 0;

protected:
    virtual ~IDirectInput8() = default;
};
typedef IDirectInput8* LPDIRECTINPUT8;

// Creates the DirectInput object; the instance handle is accepted and not used.
HRESULT DirectInput8Create(void* instance, DWORD version, REFGUID iid, void** out, void* outer);

typedef DIDEVICEINSTANCEA DIDEVICEINSTANCE;
typedef DIDEVICEOBJECTINSTANCEA DIDEVICEOBJECTINSTANCE;
typedef LPDIENUMDEVICESCALLBACKA LPDIENUMDEVICESCALLBACK;
typedef LPDIENUMDEVICEOBJECTSCALLBACKA LPDIENUMDEVICEOBJECTSCALLBACK;
