// Direct3D 10 data streams over the recording null device: usage chosen from the access asked
// for, the staging road of immutable and default-usage buffers, and the lock rules.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/shaders/d3d10/NiD3D10DataStream.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "platform/d3d10/D3D10Extras.h"

namespace
{

// Create takes no device argument; it depends on a Direct3D 10 renderer existing, so the fixture
// keeps one alive for the whole test. The renderer is deleted before the device it was built on is
// released.
class D3D10DataStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkDevice = D3D10CreateNullDevice();
        m_pkRenderer = new NiD3D10Renderer(m_pkDevice);
    }
    void TearDown() override
    {
        delete m_pkRenderer;
        m_pkDevice->Release();
    }
    // Immutable and default-usage buffers cannot be mapped by the CPU, so the bytes are copied
    // into a staging buffer first. The size passed in has to equal the buffer's own, because
    // CopyResource needs two resources of the same size.
    static std::vector<uint8_t> BufferBytes(ID3D10Buffer* pkBuffer, unsigned int uiSize)
    {
        // Read back through a staging copy, as a caller of the device would.
        ID3D10Device* pkDevice = nullptr;
        // GetDevice adds a reference to the device, which the Release at the end of this function
        // gives back.
        pkBuffer->GetDevice(&pkDevice);
        const D3D10_BUFFER_DESC kDesc{uiSize, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ, 0};
        ID3D10Buffer* pkCopy = nullptr;
        pkDevice->CreateBuffer(&kDesc, nullptr, &pkCopy);
        pkDevice->CopyResource(pkCopy, pkBuffer);
        void* pvData = nullptr;
        pkCopy->Map(D3D10_MAP_READ, 0, &pvData);
        std::vector<uint8_t> kBytes(static_cast<uint8_t*>(pvData), static_cast<uint8_t*>(pvData) + uiSize);
        pkCopy->Unmap();
        pkCopy->Release();
        pkDevice->Release();
        return kBytes;
    }

    ID3D10Device* m_pkDevice = nullptr;
    NiD3D10Renderer* m_pkRenderer = nullptr;
};

TEST_F(D3D10DataStreamTest, UsageFollowsTheAccessAskedFor)
{
    using S = NiD3D10DataStream;
    struct Case
    {
        unsigned int uiAccess;
        D3D10_USAGE eUsage;
        unsigned int uiAccessAfter;
    };
    // The last column shows that a stream may report other access flags than it was asked for.
    // Both staging rows end at 0x03, although one asked for GPU reads and the other for CPU reads.
    const Case kCases[] = {
        {S::ACCESS_CPU_WRITE_FREQUENT | S::ACCESS_GPU_READ, D3D10_USAGE_DYNAMIC, 0x16},
        {S::ACCESS_GPU_READ, D3D10_USAGE_STAGING, 0x03}, // immutable without data: staging until unlocked
        {S::ACCESS_GPU_READ | S::ACCESS_CPU_WRITE, D3D10_USAGE_DEFAULT, 0x0E},
        {S::ACCESS_CPU_READ, D3D10_USAGE_STAGING, 0x03},
    };
    for (const Case& kCase : kCases)
    {
        NiD3D10DataStreamPtr spStream;
        ASSERT_TRUE(NiD3D10DataStream::Create(64, kCase.uiAccess, S::TYPE_VERTEX, spStream)) << kCase.uiAccess;
        EXPECT_EQ(spStream->GetUsage(), kCase.eUsage) << kCase.uiAccess;
        EXPECT_EQ(spStream->GetAccessFlags(), kCase.uiAccessAfter) << kCase.uiAccess;
        EXPECT_EQ(spStream->GetSize(), 64u);
    }
    NiD3D10DataStreamPtr spNone;
    // A size of 0 is refused before any stream is made, so the pointer stays null.
    EXPECT_FALSE(NiD3D10DataStream::Create(0, S::ACCESS_GPU_READ, S::TYPE_VERTEX, spNone));
    EXPECT_EQ(spNone, nullptr);
}

// Follows one stream through its change of kind: staging while it waits for data, then a real
// immutable buffer once Unlock has the bytes to create it with.
TEST_F(D3D10DataStreamTest, AnImmutableStreamFilledAfterCreationBecomesImmutableAtUnlock)
{
    NiD3D10DataStreamPtr spStream;
    ASSERT_TRUE(
        NiD3D10DataStream::Create(4, NiD3D10DataStream::ACCESS_GPU_READ, NiD3D10DataStream::TYPE_VERTEX, spStream));
    EXPECT_EQ(spStream->GetStreamType(), static_cast<unsigned int>(NiD3D10DataStream::TYPE_VERTEX));
    void* pvData = spStream->Lock(NiD3D10DataStream::LOCK_WRITE);
    ASSERT_NE(pvData, nullptr);
    // The refused second lock does not disturb the first one: pvData stays valid for the copy
    // below and the single Unlock still ends it.
    EXPECT_EQ(spStream->Lock(NiD3D10DataStream::LOCK_WRITE), nullptr) << "locked twice";
    std::memcpy(pvData, "\x01\x02\x03\x04", 4);
    spStream->Unlock();

    EXPECT_EQ(spStream->GetUsage(), D3D10_USAGE_IMMUTABLE);
    // While staging, the stream reported 0x03. After the unlock it is back to the access it was
    // created with.
    EXPECT_EQ(spStream->GetAccessFlags(), static_cast<unsigned int>(NiD3D10DataStream::ACCESS_GPU_READ));
    EXPECT_EQ(spStream->GetStreamType(), static_cast<unsigned int>(NiD3D10DataStream::TYPE_VERTEX));
    D3D10_BUFFER_DESC kDesc{};
    // The buffer is asked for its own description, so the test does not rest on what the stream
    // records about itself.
    spStream->GetBuffer()->GetDesc(&kDesc);
    EXPECT_EQ(kDesc.Usage, D3D10_USAGE_IMMUTABLE);
    EXPECT_EQ(kDesc.BindFlags, static_cast<UINT>(D3D10_BIND_VERTEX_BUFFER));
    // The staging bytes must have gone in as initial data, since an immutable buffer cannot be
    // filled after creation.
    EXPECT_EQ(BufferBytes(spStream->GetBuffer(), 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(spStream->Lock(NiD3D10DataStream::LOCK_WRITE), nullptr) << "an immutable buffer takes no writes";
}

TEST_F(D3D10DataStreamTest, ADefaultStreamIsWrittenThroughAStagingCopy)
{
    NiD3D10DataStreamPtr spStream;
    ASSERT_TRUE(NiD3D10DataStream::Create(3, NiD3D10DataStream::ACCESS_GPU_READ | NiD3D10DataStream::ACCESS_CPU_WRITE,
                                          NiD3D10DataStream::TYPE_INDEX, spStream));
    // Remembered to show below that Unlock copies into this buffer and does not put a new one in
    // its place, unlike the immutable case.
    ID3D10Buffer* pkBuffer = spStream->GetBuffer();
    EXPECT_EQ(spStream->Lock(0), nullptr);
    EXPECT_FALSE(spStream->IsLocked()) << "flags 0 leave the stream unlocked";
    // The read is refused because the stream was created without CPU read access. It leaves no
    // lock behind, or the write lock that follows would fail.
    EXPECT_EQ(spStream->Lock(NiD3D10DataStream::LOCK_READ), nullptr) << "no CPU read";
    void* pvData = spStream->Lock(NiD3D10DataStream::LOCK_WRITE);
    ASSERT_NE(pvData, nullptr);
    std::memcpy(pvData, "\x07\x08\x09", 3);
    spStream->Unlock();
    EXPECT_FALSE(spStream->IsLocked());
    EXPECT_EQ(spStream->GetBuffer(), pkBuffer);
    EXPECT_EQ(BufferBytes(pkBuffer, 3), (std::vector<uint8_t>{7, 8, 9}));

    // A stream dropped while locked leaves nothing behind (ASan watches the staging copy).
    ASSERT_NE(spStream->Lock(NiD3D10DataStream::LOCK_WRITE), nullptr);
    spStream = nullptr;
}

// The new size applies while usage and type carry over. Both sizes are multiples of 16, as
// Direct3D 10 requires of constant buffers.
TEST_F(D3D10DataStreamTest, ResizeKeepsUsageAndType)
{
    NiD3D10DataStreamPtr spStream;
    ASSERT_TRUE(NiD3D10DataStream::Create(16, NiD3D10DataStream::ACCESS_CPU_WRITE_FREQUENT,
                                          NiD3D10DataStream::TYPE_CONSTANT, spStream));
    ASSERT_TRUE(spStream->Resize(32));
    EXPECT_EQ(spStream->GetSize(), 32u);
    EXPECT_EQ(spStream->GetUsage(), D3D10_USAGE_DYNAMIC);
    EXPECT_EQ(spStream->GetStreamType(), static_cast<unsigned int>(NiD3D10DataStream::TYPE_CONSTANT));
    // A stream must be usable again straight after a resize, so a write lock has to succeed on the
    // new buffer.
    EXPECT_NE(spStream->Lock(NiD3D10DataStream::LOCK_WRITE), nullptr);
    spStream->Unlock();
}

// A plain TEST without the fixture, so no renderer exists while it runs.
TEST(D3D10DataStream, WithoutADirect3D10RendererNothingIsMade)
{
    NiD3D10DataStreamPtr spStream;
    // Here Create returns false and still hands back a stream, in contrast to a size of 0, which
    // leaves the pointer null. Callers therefore have to check the result and not the pointer.
    EXPECT_FALSE(NiD3D10DataStream::Create(16, NiD3D10DataStream::ACCESS_CPU_WRITE_FREQUENT,
                                           NiD3D10DataStream::TYPE_VERTEX, spStream));
    ASSERT_NE(spStream, nullptr);
    EXPECT_EQ(spStream->GetBuffer(), nullptr);
    EXPECT_EQ(spStream->GetSize(), 0u);
    // With no buffer behind the stream there is nothing to map, and the lock returns null.
    EXPECT_EQ(spStream->Lock(NiD3D10DataStream::LOCK_WRITE), nullptr);
}

} // namespace
