#pragma once

#include "engine/main/NiAVObject.h"
#include "engine/portal/NiPortalSDM.h"

class NiCullingProcess;
NiSmartPointer(NiPortal);

// A doorway between two spaces: a convex polygon that, when active and seen
// from its front, narrows the culler's frustum to its on-screen rectangle and
// culls what lies behind it (the adjoiner, as a rule a room).
class NiPortal : public NiAVObject
{
    NiDeclareRTTI;
    NiDeclareStream;

public:
    enum
    {
        ACTIVE_MASK = 0x0001,
        TRAVERSAL_MASK = 0x0002
    };

    // Camera-space depth below which a polygon vertex counts as behind the eye.
    static constexpr float NEAR_DEPTH = 1e-7f;

    NiPortal();
    // Takes the polygon (allocated with NiMemAlloc, counter-clockwise
    // seen from the front).
    NiPortal(unsigned short usVertices, NiPoint3* pkModelVertex, NiAVObject* pkAdjoiner, bool bActive);
    ~NiPortal() override;

    void ApplyTransform(const NiMatrix3& kMat, const NiPoint3& kTrn, bool bOnLeft) override;
    void UpdateWorldData() override;
    void UpdateWorldBound() override;
    void OnVisible(NiCullingProcess& kCuller) override;
    // An adjoiner outside the portal's own scene (a plain pointer to an object the stream or
    // another of its scenes alone keeps) makes the file corrupt.
    void PostLinkObject(NiStream& kStream) override;

    // Narrows the culler's frustum to the portal's screen rectangle; false
    // when nothing can be seen through the portal.
    bool ClipFrustum(NiCullingProcess& kCuller);

    uint16_t GetPortalFlags() const { return m_usPortalFlags; }
    void SetPortalFlags(uint16_t usFlags) { m_usPortalFlags = usFlags; }
    bool GetActive() const { return (m_usPortalFlags & ACTIVE_MASK) != 0; }
    void SetActive(bool bActive)
    {
        m_usPortalFlags =
            static_cast<uint16_t>(bActive ? (m_usPortalFlags | ACTIVE_MASK) : (m_usPortalFlags & ~ACTIVE_MASK));
    }
    bool GetTraversing() const { return (m_usPortalFlags & TRAVERSAL_MASK) != 0; }

    unsigned short GetVertexCount() const { return m_usVertices; }
    const NiPoint3* GetModelVertices() const { return m_pkModelVertex; }
    const NiPoint3* GetWorldVertices() const { return m_pkWorldVertex; }
    // Replaces the polygon (the portal takes the array); the model bound follows.
    void SetVertices(unsigned short usVertices, NiPoint3* pkModelVertex);
    const NiBound& GetModelBound() const { return m_kModelBound; }

    NiAVObject* GetAdjoiner() const { return m_pkAdjoiner; }
    void SetAdjoiner(NiAVObject* pkAdjoiner) { m_pkAdjoiner = pkAdjoiner; }

protected:
    void SetTraversing(bool bOn)
    {
        m_usPortalFlags =
            static_cast<uint16_t>(bOn ? (m_usPortalFlags | TRAVERSAL_MASK) : (m_usPortalFlags & ~TRAVERSAL_MASK));
    }
    void ComputeModelBound();
    void FreeVertices();

    uint16_t m_usPortalFlags;
    unsigned short m_usVertices;
    NiPoint3* m_pkModelVertex;
    NiAVObject* m_pkAdjoiner;
    NiBound m_kModelBound;
    NiPoint3* m_pkWorldVertex;
};
