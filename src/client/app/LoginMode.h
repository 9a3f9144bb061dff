#pragma once
// The login mode: logo, server and account login, character selection and creation over
// the login scene.
#include "client/app/AppMode.h"

class CLoginMode : public CAppMode
{
public:
    CLoginMode();
    ~CLoginMode() override;

    void Run();
    void Frame() override;
    int32_t OnEvent(int32_t code, intptr_t a, intptr_t b) override;

private:
    void LoadServerList();
    void PlayStartVideos();
    void Start();
    void SetScene(int32_t loginType);

    float m_backgroundColor[3];
};
