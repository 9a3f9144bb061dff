// The game world's hand-over of released resources. There is no unload thread yet: the release
// list's entries are let go here on the main thread, one per turn.
#include "client/objects/EffectObject.h"
#include "client/streaming/AttachMgr.h"
#include "client/world/GameWorld.h"

void CGameWorld::ProcessDeleteRes()
{
    // Every second call, starting with the second.
    const bool turn = m_bDeleteResTurn;
    m_bDeleteResTurn = !m_bDeleteResTurn;
    if (!turn)
        return;
    // A heavy frame leaves the release for a lighter one.
    if (CAttachMgr::Exists() && !CAttachMgr::Get()->IsAttachable())
        return;
    ReleaseUnusedEffectModels(m_modelReleaseList, 2);
    if (!m_modelReleaseList.empty())
        m_modelReleaseList.erase(m_modelReleaseList.begin());
}
