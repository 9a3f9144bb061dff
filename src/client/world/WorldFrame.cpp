#include "client/world/WorldFrame.h"

#include "client/app/GameApp.h"
#include "client/render/Renderer.h"
#include "client/scene/ScreenFade.h"
#include "client/sound/SoundHelper.h"
#include "client/streaming/AttachMgr.h"
#include "client/streaming/ModelRootNode.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "platform/os/Time.h"

void RunWorldFrame(uint32_t& lastTime, CGameWorld* world, float* worldTime)
{
    CGameApp* app = CGameApp::Get();
    uint32_t now = timeGetTime();
    float elapsed = static_cast<float>(now - lastTime) / 1000.0f;
    // The sound step is the frame's, at most 100 ms.
    const uint32_t soundStep = now - lastTime < 100u ? now - lastTime : 100u;
    lastTime = now;
    {
        CTimeChecker timeChecker("soundhelper::Update()");
        soundhelper::Update(static_cast<float>(soundStep) / 1000.0f);
    }

    if (world)
    {
        const float step = static_cast<float>(soundStep) / 1000.0f;
        float time = worldTime ? *worldTime + step : step;
        if (worldTime)
            *worldTime = time;
        world->UpdateObjects(step, time);
        // The background models' controllers run on the world's clock.
        CModelRootNode::SetTime(time);
    }
    // The interface takes the mouse before the scene is drawn.
    UIManager* ui = UIManager::IsCreated() ? UIManager::Get() : nullptr;
    if (ui)
    {
        bool pressedOutside = false;
        ui->Update(elapsed, pressedOutside);
    }
    // The fade advances every frame; it is drawn last inside the frame's camera, over the
    // interface too, or not at all when nothing is drawn.
    bool fadeDone = false;
    if (CRenderer* renderer = app->GetRenderer())
    {
        if (renderer->BeginFrame())
        {
            if (renderer->BeginCamera(app->GetCamera(), 7))
            {
                if (world)
                {
                    world->RenderObjects(renderer);
                    renderer->RenderDecalList();
                    renderer->RenderForceAlphaList();
                    renderer->RenderBillboardEffectList();
                }
                // The interface covers the scene; the fade covers both.
                if (ui)
                    ui->Draw(renderer);
                if (CScreenFade::Exists())
                    CScreenFade::Get()->UpdateAndDraw(renderer, elapsed);
                fadeDone = true;
                renderer->EndCamera();
            }
            renderer->EndFrame();
            renderer->DisplayFrame();
        }
        else
        {
            renderer->RecoverBeginFrame();
        }
    }
    if (!fadeDone && CScreenFade::Exists())
        CScreenFade::Get()->UpdateAndDraw(nullptr, elapsed);
    // The frame is drawn: its step decides whether the next work of the frame may run.
    if (CAttachMgr::Exists())
        CAttachMgr::Get()->Update(static_cast<float>(soundStep) / 1000.0f);
    app->UpdateModeChange(elapsed);
}
