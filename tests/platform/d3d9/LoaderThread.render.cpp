// A loader thread creates and fills a texture while the main thread draws; the texture shows
// in a later frame. Built a second time with ThreadSanitizer.
#include <atomic>
#include <cstring>
#include <thread>

#include "RenderFixture.h"

TEST_F(RenderTest, TextureMadeOnALoaderThreadAppearsInALaterFrame)
{
    std::atomic<IDirect3DTexture9*> published{nullptr};
    std::atomic<bool> go{false};
    // The loader waits for `go`, so the first frames are drawn without the texture. The pointer is
    // published after both levels are filled and unlocked; the atomic store and load order those
    // writes before any use by the drawing thread.
    std::thread loader([&] {
        while (!go.load())
            std::this_thread::yield();
        IDirect3DTexture9* t = nullptr;
        if (FAILED(device->CreateTexture(32, 32, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr)))
            return;
        for (UINT level = 0; level < 2; ++level)
        {
            D3DLOCKED_RECT lr;
            if (FAILED(t->LockRect(level, &lr, nullptr, 0)))
                return;
            for (UINT y = 0; y < (32u >> level); ++y)
                for (UINT x = 0; x < (32u >> level); ++x)
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch)[x] = 0xFF2040FF;
            t->UnlockRect(level);
        }
        published.store(t);
    });
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    IDirect3DTexture9* shown = nullptr;
    int frame = 0, seenAt = -1;
    // The frame limit ends the test even if the texture is not made or never shows; `seenAt` then
    // stays -1 and the check below fails.
    for (; frame < 2000 && seenAt < 0; ++frame)
    {
        // Loading starts at frame 2, which is why the texture cannot be seen earlier.
        if (frame == 2)
            go = true;
        if (!shown)
            shown = published.load();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        device->SetTexture(0, shown);
        DrawScreenQuad(0, 0, 64, 64, 0xFFFFFFFF);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        if (shown && ColorNear(Pixel(10, 10), 0xFF2040FF))
            seenAt = frame;
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    loader.join();
    EXPECT_GE(seenAt, 2);
    device->SetTexture(0, nullptr);
    // The loader may have published after the last look in the loop. After the join the pointer is
    // final, so it is picked up here to be released.
    if (!shown)
        shown = published.load();
    if (shown)
        shown->Release();
}
