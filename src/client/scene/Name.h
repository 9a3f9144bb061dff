#pragma once
// The floating text above a character: its name plate, optionally with a second line above
// it, or a short-lived notice. The text is drawn once with the system fonts into a class-wide
// scratch surface, copied into a texture of its own and shown on a camera-facing quad that
// follows the master every frame.
#include "client/objects/GameObject.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiBillboardNode.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "platform/d3d9/D3D9.h"

#include <cstdint>
#include <set>
#include <string>

class CCharacter;
struct SNameInfo;

class CName : public CGameBaseObject
{
public:
    ENTITY_DECLARE_RTTI;
    static CEntity* CreateEntity();

    // The scratch surface every name draws its text into (A8R8G8B8, system memory).
    static constexpr int32_t TEXT_SURFACE_WIDTH = 1024;
    static constexpr int32_t TEXT_SURFACE_HEIGHT = 512;
    // Each line is clipped to a box of this size from where it is drawn.
    static constexpr int32_t LINE_CLIP_SIZE = 512;
    static constexpr uint32_t GRAY_COLOR = 0x808080;

    CName();
    ~CName() override;

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    bool UpdateBasic(float dt, float t) override { return Update(dt, t); }
    bool Update(float dt, float t) override;
    int32_t Render(CRenderer* renderer) override;
    const NiPoint3& GetPosition() override;
    void SetPosition(const NiPoint3& position) override;
    void OnRemove() override;

    // Kind 0 a player character (type and relation state pick the record), 1 a non-player
    // character (type 0 to 5; type 0 takes the second record with typeFlag). Stops after
    // storing its arguments when the table has no record.
    void Init(CCharacter* master, const std::string& name, const std::string& subName, int32_t nameKind,
              int32_t nameType, bool gray, bool permanent, int32_t raceRelationState, bool typeFlag);
    void DetachFromMaster();
    // A notice ends at the next update; a name plate only with ForceExpire.
    void Expire();
    void ForceExpire();

    void OnLostDevice() {}
    void OnResetDevice() { DrawNameTexture(); }

    // Application start-up, shut-down and the renderer's device hooks.
    static void CreateTextSurface();
    static void DestroyStatics();
    static void OnLostDeviceAll();
    static void OnResetDeviceAll();
    static IDirect3DSurface9* GetTextSurface() { return ms_pTextSurface; }
    // Every name constructed and not yet detached, ordered by address.
    static std::set<CName*>& GetNames();

    CCharacter* GetMaster() const { return m_pMaster; }
    NiNode* GetRoot() const { return m_spRoot; }
    NiTriShape* GetGeometry() const { return m_spGeometry; }
    NiTexture* GetTexture() const { return m_spTexture; }
    int32_t GetTextureWidth() const { return m_textureWidth; }
    int32_t GetTextureHeight() const { return m_textureHeight; }
    int32_t GetNameWidth() const { return m_nameWidth; }
    int32_t GetNameHeight() const { return m_nameHeight; }
    int32_t GetSubNameWidth() const { return m_subNameWidth; }
    int32_t GetSubNameHeight() const { return m_subNameHeight; }
    float GetHeightOffset() const { return m_heightOffset; }
    bool IsPermanent() const { return m_bPermanent; }
    // What Init was given.
    const std::string& GetText() const { return m_name; }
    const std::string& GetSubName() const { return m_subName; }
    int32_t GetNameKind() const { return m_nameKind; }
    int32_t GetNameType() const { return m_nameType; }
    bool IsGray() const { return m_bGray; }
    int32_t GetRaceRelationState() const { return m_raceRelationState; }
    int32_t GetTypeFlag() const { return m_typeFlag; }
    // The colour the text was last drawn in (0x00BBGGRR), 0 before the first draw.
    uint32_t GetDrawnColor() const { return m_drawnColor; }

private:
    const SNameInfo* FindNameInfo() const;
    // The tree's objects asked into the caches ahead of the node pass and the cull. Always
    // inlined: a function of prefetches alone may be dropped when called out of line.
    [[gnu::always_inline]] inline void WarmUpTree() const;
    [[gnu::always_inline]] inline void WarmUpTreeLinks() const;
    void BuildGeometry(float halfWidth, float height);
    void CreateTexture();
    void DrawNameTexture();
    void ApplyTexture();

    CCharacter* m_pMaster = nullptr;
    float m_elapsed = 0.0f;
    int32_t m_textureWidth = 57;
    int32_t m_textureHeight = 60;
    int32_t m_subNameWidth = 0;
    int32_t m_subNameHeight = 0;
    int32_t m_nameWidth = 0;
    int32_t m_nameHeight = 0;
    float m_heightOffset = 0.0f;
    float m_lifeTime = 2.0f;
    bool m_bPermanent = true;
    bool m_bGray = false;
    bool m_bRegistered = false;
    std::string m_name;
    std::string m_subName;
    int32_t m_nameKind = -1;
    int32_t m_nameType = -1;
    int32_t m_typeFlag = 0;
    int32_t m_raceRelationState = 3;
    NiTriShapePtr m_spGeometry;
    NiTexturePtr m_spTexture;
    NiNodePtr m_spRoot;
    NiAmbientLightPtr m_spLight;
    NiBillboardNodePtr m_spBillboard;
    NiTexturingPropertyPtr m_spTexturingProperty;
    NiPoint3 m_position = NiPoint3(0.0f, 0.0f, 0.0f);
    uint32_t m_drawnColor = 0;

    static IDirect3DSurface9* ms_pTextSurface;
};
