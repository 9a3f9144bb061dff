// The recording Direct3D 10 device: objects in memory, every call logged.
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/d3d10/D3D10Extras.h"
#include "platform/d3d9/Counted.h"

namespace
{
// The device makes child objects and each child calls back into its device, so the two types need
// each other. Naming the device here lets the children hold a pointer to it; the bodies of
// D3D10NullChild that call it come after the device class, where it is a complete type.
class D3D10NullDeviceImpl;

// The reference counting and numbering every object of the null device shares.
template <class Interface>
class D3D10NullChild : public kd3d::Counted<Interface>
{
public:
    // Each object holds a reference to its device, as on a real device.
    D3D10NullChild(D3D10NullDeviceImpl* device, unsigned int number);
    // Drops the device reference taken in the constructor. If the caller has already released the
    // device, the last child to go deletes it here, log included.
    ~D3D10NullChild() override;
    void GetDevice(ID3D10Device** device) override;
    unsigned int Number() const { return m_number; }

private:
    // A plain pointer, kept valid by the reference counted in the constructor.
    D3D10NullDeviceImpl* m_device;
    unsigned int m_number;
};

class D3D10NullBuffer final : public D3D10NullChild<ID3D10Buffer>
{
public:
    // The byte vector is sized from ByteWidth and starts zero-filled, so a buffer made without
    // initial data reads as zeros.
    D3D10NullBuffer(D3D10NullDeviceImpl* device, unsigned int number, const D3D10_BUFFER_DESC& desc)
        : D3D10NullChild(device, number), m_desc(desc), m_bytes(desc.ByteWidth)
    {}
    HRESULT Map(D3D10_MAP mapType, UINT mapFlags, void** data) override;
    void Unmap() override;
    void GetDesc(D3D10_BUFFER_DESC* desc) override
    {
        if (desc)
            *desc = m_desc;
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    D3D10_BUFFER_DESC m_desc;
    std::vector<uint8_t> m_bytes;
    // True between a successful Map and the next Unmap; a second Map in between is refused.
    bool m_mapped = false;
};

class D3D10NullView final : public D3D10NullChild<ID3D10ShaderResourceView>
{
public:
    using D3D10NullChild::D3D10NullChild;
    // The view stands over no resource, so the caller gets null and has nothing to release.
    void GetResource(ID3D10Resource** resource) override
    {
        if (resource)
            *resource = nullptr;
    }
};

using D3D10NullLayout = D3D10NullChild<ID3D10InputLayout>;
using D3D10NullVertexShader = D3D10NullChild<ID3D10VertexShader>;
using D3D10NullGeometryShader = D3D10NullChild<ID3D10GeometryShader>;
using D3D10NullPixelShader = D3D10NullChild<ID3D10PixelShader>;

// The device keeps a number for each object it made, so that the log can name them; an
// object's number is found again through the same table.
class D3D10NullDeviceImpl final : public kd3d::Counted<ID3D10Device>
{
public:
    HRESULT CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                         ID3D10Buffer** buffer) override
    {
        if (!desc || !buffer)
        {
            Record("CreateBuffer(invalid)");
            return D3D10_INVALIDARG_RESULT;
        }
        // Logged before any outcome is decided, so failing calls appear too. A 64-byte dynamic
        // constant buffer with CPU write access reads "CreateBuffer(64, 2, 4, 0x10000, 0)".
        Record("CreateBuffer(%u, %u, %u, 0x%X, %u)", desc->ByteWidth, static_cast<unsigned>(desc->Usage),
               desc->BindFlags, desc->CPUAccessFlags, desc->MiscFlags);
        *buffer = nullptr;
        // An armed failure is used up by one call. It comes before the size check, so it also
        // decides the result for a zero ByteWidth; a call with a null desc or buffer returned
        // earlier and leaves it armed.
        if (m_failNextBuffer)
        {
            m_failNextBuffer = false;
            // The buffer handed out with the failure is real and numbered, but initial data is not
            // copied into it. The caller owns its reference despite the failing result.
            if (m_bufferAnyway)
                *buffer = new D3D10NullBuffer(this, ++m_objects, *desc);
            return m_failResult;
        }
        if (desc->ByteWidth == 0)
            return D3D10_INVALIDARG_RESULT;
        auto* made = new D3D10NullBuffer(this, ++m_objects, *desc);
        // Reads exactly ByteWidth bytes, so the source must hold at least that many.
        if (initialData && initialData->pSysMem)
            std::memcpy(made->Bytes().data(), initialData->pSysMem, desc->ByteWidth);
        *buffer = made;
        return S_OK;
    }

    HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT numElements, const void* byteCode,
                              SIZE_T byteCodeLength, ID3D10InputLayout** layout) override
    {
        Record("CreateInputLayout(%u, %zu)", numElements, static_cast<size_t>(byteCodeLength));
        // Each element follows as an indented log entry of its own, so one call adds 1 +
        // numElements entries; a null array adds only the first.
        for (UINT i = 0; elements && i < numElements; ++i)
            Record("  element(%s, %u, %u, %u, %u, %u, %u)", elements[i].SemanticName ? elements[i].SemanticName : "",
                   elements[i].SemanticIndex, static_cast<unsigned>(elements[i].Format), elements[i].InputSlot,
                   elements[i].AlignedByteOffset, static_cast<unsigned>(elements[i].InputSlotClass),
                   elements[i].InstanceDataStepRate);
        // A null element array is accepted only together with a count of zero.
        return MakeObject<D3D10NullLayout>(byteCode != nullptr && (elements || numElements == 0), layout);
    }

    HRESULT CreateVertexShader(const void* byteCode, SIZE_T length, ID3D10VertexShader** shader) override
    {
        Record("CreateVertexShader(%zu)", static_cast<size_t>(length));
        return MakeObject<D3D10NullVertexShader>(byteCode && length, shader);
    }
    HRESULT CreateGeometryShader(const void* byteCode, SIZE_T length, ID3D10GeometryShader** shader) override
    {
        Record("CreateGeometryShader(%zu)", static_cast<size_t>(length));
        return MakeObject<D3D10NullGeometryShader>(byteCode && length, shader);
    }
    HRESULT CreateGeometryShaderWithStreamOutput(const void* byteCode, SIZE_T length,
                                                 const D3D10_SO_DECLARATION_ENTRY* entries, UINT numEntries,
                                                 UINT stride, ID3D10GeometryShader** shader) override
    {
        Record("CreateGeometryShaderWithStreamOutput(%zu, %u, %u)", static_cast<size_t>(length), numEntries, stride);
        return MakeObject<D3D10NullGeometryShader>(byteCode && length && (entries || numEntries == 0), shader);
    }
    HRESULT CreatePixelShader(const void* byteCode, SIZE_T length, ID3D10PixelShader** shader) override
    {
        Record("CreatePixelShader(%zu)", static_cast<size_t>(length));
        return MakeObject<D3D10NullPixelShader>(byteCode && length, shader);
    }

    void CopyResource(ID3D10Resource* destination, ID3D10Resource* source) override
    {
        // Null and foreign resources both become null here; they are logged as #0 and nothing is
        // copied.
        auto* to = dynamic_cast<D3D10NullBuffer*>(destination);
        auto* from = dynamic_cast<D3D10NullBuffer*>(source);
        Record("CopyResource(#%u, #%u)", to ? to->Number() : 0u, from ? from->Number() : 0u);
        // A whole-resource copy needs two distinct resources of one size.
        if (to && from && to != from && to->Bytes().size() == from->Bytes().size())
            to->Bytes() = from->Bytes();
    }

    // Setting a shader only writes a log entry: the device stores no binding and adds no
    // reference, so it does not keep the shader alive.
    void VSSetShader(ID3D10VertexShader* shader) override { Record("VSSetShader(#%u)", NumberOf(shader)); }
    void GSSetShader(ID3D10GeometryShader* shader) override { Record("GSSetShader(#%u)", NumberOf(shader)); }
    void PSSetShader(ID3D10PixelShader* shader) override { Record("PSSetShader(#%u)", NumberOf(shader)); }
    void VSSetShaderResources(UINT start, UINT count, ID3D10ShaderResourceView* const* views) override
    {
        RecordViews("VS", start, count, views);
    }
    void GSSetShaderResources(UINT start, UINT count, ID3D10ShaderResourceView* const* views) override
    {
        RecordViews("GS", start, count, views);
    }
    void PSSetShaderResources(UINT start, UINT count, ID3D10ShaderResourceView* const* views) override
    {
        RecordViews("PS", start, count, views);
    }

    // The format is argument 2 because the hidden this pointer counts as argument 1. An entry
    // longer than 255 characters is cut off.
    void Record(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char line[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof(line), format, args);
        va_end(args);
        // Bounds the memory of long runs: at 262144 entries the oldest 65536 go, leaving 196608
        // before the new one is added. Positions a caller remembered in the log shift when this
        // happens.
        if (m_log.size() >= 262144)
            m_log.erase(m_log.begin(), m_log.begin() + 65536);
        m_log.emplace_back(line);
    }

    // Takes the next object number but adds no log entry.
    ID3D10ShaderResourceView* MakeView() { return new D3D10NullView(this, ++m_objects); }

    // These members are public because the free functions below read and set them directly.
    std::vector<std::string> m_log;
    bool m_failNextBuffer = false;
    bool m_bufferAnyway = false;
    HRESULT m_failResult = S_OK;

private:
    // A number is spent only on success: after object #1, a refused shader yields null and the
    // next valid one is #2.
    template <class Object, class Interface>
    HRESULT MakeObject(bool valid, Interface** out)
    {
        if (!out)
            return D3D10_INVALIDARG_RESULT;
        *out = valid ? new Object(this, ++m_objects) : nullptr;
        return valid ? S_OK : D3D10_INVALIDARG_RESULT;
    }

    void RecordViews(const char* stage, UINT start, UINT count, ID3D10ShaderResourceView* const* views)
    {
        // Views #3 and null at slot 0 of the pixel stage give "PSSetShaderResources(0, 2, #3,
        // #0)". At most 16 views are named, though the count is logged as passed.
        std::string line =
            std::string(stage) + "SetShaderResources(" + std::to_string(start) + ", " + std::to_string(count);
        for (UINT i = 0; views && i < count && i < 16; ++i)
            line += ", #" + std::to_string(NumberOf(views[i]));
        m_log.push_back(line + ")");
    }

    static unsigned int NumberOf(ID3D10DeviceChild* object) { return D3D10GetObjectNumber(object); }

    // Only the count of objects made so far; the number itself lives in each object. It is raised
    // before use, so numbering starts at 1 and 0 stays free for null.
    unsigned int m_objects = 0;
};

template <class Interface>
D3D10NullChild<Interface>::D3D10NullChild(D3D10NullDeviceImpl* device, unsigned int number)
    : m_device(device), m_number(number)
{
    m_device->AddRef();
}

template <class Interface>
D3D10NullChild<Interface>::~D3D10NullChild()
{
    m_device->Release();
}

template <class Interface>
void D3D10NullChild<Interface>::GetDevice(ID3D10Device** device)
{
    if (!device)
        return;
    // The caller receives its own reference and must release it.
    m_device->AddRef();
    *device = m_device;
}

// Checks the request against the CPU access the buffer was created with. A buffer with write
// access alone accepts WRITE_DISCARD but refuses READ and READ_WRITE.
HRESULT D3D10NullBuffer::Map(D3D10_MAP mapType, UINT, void** data)
{
    if (data)
        *data = nullptr;
    const bool reads = mapType == D3D10_MAP_READ || mapType == D3D10_MAP_READ_WRITE;
    // Every value but READ counts as a write, including ones outside the enumeration, hence the
    // range check below.
    const bool writes = mapType != D3D10_MAP_READ;
    const bool allowed = mapType >= D3D10_MAP_READ && mapType <= D3D10_MAP_WRITE_NO_OVERWRITE &&
                         (!reads || (m_desc.CPUAccessFlags & D3D10_CPU_ACCESS_READ)) &&
                         (!writes || (m_desc.CPUAccessFlags & D3D10_CPU_ACCESS_WRITE));
    if (!data || m_mapped || !allowed)
        return D3D10_INVALIDARG_RESULT;
    // Hands out the buffer's own storage. The contents stay as they were even for a discarding
    // map.
    m_mapped = true;
    *data = m_bytes.data();
    return S_OK;
}

void D3D10NullBuffer::Unmap()
{
    m_mapped = false;
}

// Gives null for a null or foreign device, which lets the functions below answer harmlessly
// instead of touching another implementation.
D3D10NullDeviceImpl* AsNullDevice(ID3D10Device* device)
{
    return dynamic_cast<D3D10NullDeviceImpl*>(device);
}
} // namespace

ID3D10Device* D3D10CreateNullDevice()
{
    // The device starts with one reference, which the caller must release.
    return new D3D10NullDeviceImpl();
}

const std::vector<std::string>& D3D10GetCallLog(ID3D10Device* device)
{
    static const std::vector<std::string> empty;
    D3D10NullDeviceImpl* nullDevice = AsNullDevice(device);
    // The reference points into the live device: later calls change the log, and it dangles once
    // the device is deleted.
    return nullDevice ? nullDevice->m_log : empty;
}

void D3D10ClearCallLog(ID3D10Device* device)
{
    // Object numbering and an armed buffer failure are left untouched.
    if (D3D10NullDeviceImpl* nullDevice = AsNullDevice(device))
        nullDevice->m_log.clear();
}

unsigned int D3D10GetObjectNumber(ID3D10DeviceChild* object)
{
    // The child types share no base outside their templates, so each is tried in turn. A new kind
    // of object needs a case here, or the log will name it #0.
    if (auto* buffer = dynamic_cast<D3D10NullBuffer*>(object))
        return buffer->Number();
    if (auto* view = dynamic_cast<D3D10NullView*>(object))
        return view->Number();
    if (auto* layout = dynamic_cast<D3D10NullLayout*>(object))
        return layout->Number();
    if (auto* vs = dynamic_cast<D3D10NullVertexShader*>(object))
        return vs->Number();
    if (auto* gs = dynamic_cast<D3D10NullGeometryShader*>(object))
        return gs->Number();
    if (auto* ps = dynamic_cast<D3D10NullPixelShader*>(object))
        return ps->Number();
    return 0;
}

void D3D10FailNextCreateBuffer(ID3D10Device* device, HRESULT result, bool bufferAnyway)
{
    if (D3D10NullDeviceImpl* nullDevice = AsNullDevice(device))
    {
        // Arming again before the next CreateBuffer replaces the earlier result; failures do not
        // queue up.
        nullDevice->m_failNextBuffer = true;
        nullDevice->m_failResult = result;
        nullDevice->m_bufferAnyway = bufferAnyway;
    }
}

ID3D10ShaderResourceView* D3D10CreateNullResourceView(ID3D10Device* device)
{
    D3D10NullDeviceImpl* nullDevice = AsNullDevice(device);
    return nullDevice ? nullDevice->MakeView() : nullptr;
}
