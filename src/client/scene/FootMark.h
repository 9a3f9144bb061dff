#pragma once
// A footprint left on the ground where a character's foot touched down: one plain decal that
// fades out over three seconds and then ends. The world keeps it in its object list.
#include "client/objects/GameObject.h"
#include "client/scene/Decal.h"
#include "client/util/KeptObjectMemory.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CFootMark : public CGameBaseObject
{
public:
    ENTITY_DECLARE_RTTI;
    static CEntity* CreateEntity();

    static constexpr float FADE_RATE = 1.0f / 3.0f;
    // The width and length of every foot mark.
    static constexpr float MARK_SIZE = 4.0f;
    static constexpr float DECAL_DEPTH = 10.0f;

    ~CFootMark() override;

    // Every walker leaves two marks a step: a mark is made in the memory of one deleted before
    // (deleted on the unload thread, made on the main thread).
    static void* operator new(size_t size) { return KeptObjectMemory<CFootMark>::Allocate(size); }
    static void operator delete(void* block, size_t size) noexcept
    {
        KeptObjectMemory<CFootMark>::Deallocate(block, size);
    }

    intptr_t OnMessage(CEntity*, int32_t, intptr_t, intptr_t) override { return 0; }
    bool UpdateBasic(float dt, float t) override { return Update(dt, t); }
    // The update moves the mark's time (true once the fade is over); the decal takes the alpha of
    // that time when the mark is handed to be drawn (Render).
    bool Update(float dt, float t) override;
    int32_t Render(CRenderer* renderer) override;
    int32_t UpdateShadow(bool) override { return 0; }
    // A foot mark has no place of its own to give or take: both report and do nothing.
    const NiPoint3& GetPosition() override;
    void SetPosition(const NiPoint3& position) override;
    void OnRemove() override;

    // "footMark_L.dds" for the left foot (leftFoot non-zero), else "footMark_R.dds", laid
    // along the direction.
    // The marks of one foot share the properties of their texture.
    void Init(const NiPoint3& position, const NiPoint3& direction, float size, int32_t leftFoot);

    // The texture of a mark of that foot.
    static const char* TextureName(int32_t leftFoot);

    // A mark that leaves the world gives its decal back (OnRemove, main thread) and the next mark
    // of that foot lays it again instead of making one: every walker leaves two marks a step. Of
    // the decals waiting, the mark takes one laid before over as many terrain cells as it needs.
    // At most DECAL_POOL_SIZE wait per foot (a crowd's marks may end by the hundred at once);
    // ReleaseDecalPool frees them (the world does when it deletes its objects).
    // A mark that finds none waiting while DECAL_GROWTH_FROM or more of its foot are out (a
    // crowd's) makes half as many more as are out, laid where it lies (their shapes and renderer
    // data made with them).
    // A crowd arriving makes its marks' decals ahead (ReserveDecals): each foot's decals out and
    // waiting come to perFoot (the waiting within DECAL_POOL_SIZE), laid near the position where a
    // mark covers the most terrain cells, so that their renderer buffers hold any later place.
    // (500 walkers have about 4,000 marks of each foot out at once.)
    static constexpr size_t DECAL_POOL_SIZE = 4096;
    static constexpr size_t DECAL_GROWTH_FROM = 16;
    static void ReserveDecals(size_t perFoot, const NiPoint3& position, const NiPoint3& direction);
    static size_t GetDecalPoolCount(int32_t leftFoot);
    // The decals of that foot's marks in the world.
    static size_t GetDecalsOutCount(int32_t leftFoot);
    static void ReleaseDecalPool();

    CDecal* GetDecal() const { return m_pDecal.get(); }
    float GetElapsed() const { return m_elapsed; }
    // The fade's alpha for the time passed (at or below 0 once the fade is over).
    float FadeAlpha() const { return 1.0f - m_elapsed * m_fadeRate; }

private:
    static std::unique_ptr<CDecal> MakeDecal(const NiPoint3& position, const NiPoint3& direction, float size,
                                             int32_t leftFoot);

    std::unique_ptr<CDecal> m_pDecal;
    float m_fadeRate = FADE_RATE;
    float m_elapsed = 0.0f;
    int32_t m_leftFoot = 0;
    // The most terrain vertices the decal has been laid with, here and by the marks before.
    int64_t m_laidVertices = 0;
};
