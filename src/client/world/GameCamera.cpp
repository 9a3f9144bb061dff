#include "client/world/GameCamera.h"

#include "client/tables/PreloadTables.h"
#include "client/tables/TableUtil.h"
#include "client/ui/core/UIManager.h"
#include "client/util/DataPath.h"
#include "platform/os/FileSystem.h"

void CGameCamera::Init()
{
    CCamera::Init();
    if (!m_spWave)
    {
        m_spWave = new CWaveController;
        m_spWave->SetTarget(m_spCamera);
    }
    SetWaveMotionActive(CWaveControllerInfo::ms_active);
}

void CGameCamera::SetWaveMotionActive(bool active)
{
    m_bWaveMotionActive = active;
    if (m_spWave)
        m_spWave->SetEnabled(active);
}

int32_t CGameCamera::LoadAnimationFile(const char* fileName)
{
    if (m_animationState == 1 || m_animationState == 2)
    {
        PrintConsole("%s", KTEXT("[아직 save중이거나 load 중임] Load Failed"));
        return 0;
    }
    std::string path;
    CDataPath::GetCameraPath(fileName ? fileName : "", path);
    std::string data;
    if (!OsReadFile(path, data))
    {
        PrintConsole("FileOpenFailed!! %s", path.c_str());
        PrintConsole("Load Failed");
        return 0;
    }
    m_animationPath = path;
    m_animationData = std::move(data);
    m_animationState = 2;
    return 1;
}
