// The game world's hand-over of released resources to the unload thread: one item every second
// frame, only in frames with time to spare, an actor manager before a model before a game object.
#include "client/objects/EffectObject.h"
#include "client/render/ModelResMgr.h"
#include "client/streaming/AttachMgr.h"
#include "client/world/GameWorld.h"
#include "client/util/Assert.h"

#include <list>

void CGameWorld::ProcessDeleteRes()
{
    // Every second call, starting with the second.
    const bool turn = m_bDeleteResTurn;
    m_bDeleteResTurn = !m_bDeleteResTurn;
    if (!turn)
        return;
    // A heavy frame leaves the hand-over for a lighter one.
    if (CAttachMgr::Exists() && !CAttachMgr::Get()->IsAttachable())
        return;
    CTimeChecker timeChecker("CGameWorld::ProcessDeleteRes()", 0, false);
    if (CActorManagerPalette::Exists())
    {
        std::list<NiActorManagerPtr> released;
        CActorManagerPalette::Get()->TakePendingReleases(released);
        m_actorManagerReleaseList.insert(m_actorManagerReleaseList.end(), released.begin(), released.end());
    }
    if (!m_actorManagerReleaseList.empty())
    {
        m_unloadThread.AddActorManager(m_actorManagerReleaseList.front());
        m_actorManagerReleaseList.erase(m_actorManagerReleaseList.begin());
        return;
    }
    std::list<NiNodePtr> models;
    if (CModelResMgr::Exists())
        CModelResMgr::Get()->TakePendingReleases(models);
    if (CPartsModelResMgr::Exists())
        CPartsModelResMgr::Get()->TakePendingReleases(models);
    for (const NiNodePtr& model : models)
        m_modelReleaseList.push_back(NiObjectPtr(model));
    ReleaseUnusedEffectModels(m_modelReleaseList, 2);
    if (!m_modelReleaseList.empty())
    {
        m_unloadThread.AddModel(m_modelReleaseList.front());
        m_modelReleaseList.erase(m_modelReleaseList.begin());
        return;
    }
    if (!m_deleteReadyList.empty())
    {
        m_unloadThread.AddObject(m_deleteReadyList.front());
        m_deleteReadyList.erase(m_deleteReadyList.begin());
    }
}
