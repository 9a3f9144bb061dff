#include "client/objects/Npc.h"

#include "client/game/GameInfo.h"
#include "client/tables/ModelsInfo.h"

#include <new>

ENTITY_IMPLEMENT_RTTI(CNpc, CCharacter);

CEntity* CNpc::CreateEntity()
{
    return new (std::nothrow) CNpc;
}

void CNpc::Init(const NiPoint3& position, const NiPoint3& direction, int32_t, int32_t modelId, int32_t kind,
                int32_t extraValue, bool gatherable)
{
    m_modelId = modelId;
    m_kind = kind;
    m_extraValue = extraValue;
    m_bGatherable = gatherable;
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const SModelInfo* model = info ? info->GetModelsTable().FindModelInfo(modelId) : nullptr;
    if (!model)
        return;
    SSceneObjectInitParam param;
    param.position = &position;
    param.direction = &direction;
    param.scale = model->scale > 0.0f ? model->scale : 1.0f;
    param.castShadow = model->noShadow ? 0 : 1;
    param.shadowGridRadius = model->shadowBlock;
    param.shadowTextureSize = model->modelShadowTextureSize;
    param.secondName = model->tciName.c_str();
    if (model->useNif)
    {
        param.modelName = model->nifName.c_str();
        InitSceneObjectWithRigidModel(param);
    }
    else
    {
        param.modelName = model->fileName.c_str();
        InitSceneObjectWithKfm(param);
    }
}
