#pragma once

// Trees of oriented boxes over a geometry's triangles, built once in model
// space and carried into world space lazily; two trees are tested or searched
// for contacts over a time step.
#include "engine/collision/NiOBBox.h"

class NiAVObject;
class NiCollisionReport;
class NiOBBRoot;
class NiPick;

class NiOBBNode : public NiMemObject
{
public:
    NiOBBNode(NiOBBRoot* pkRoot, unsigned int uiTriangles, const unsigned short* pusTriList,
              const NiPoint3* pkModelVertex, NiPoint3* pkWorldVertex, int iBinSize);
    virtual ~NiOBBNode();
    NiOBBNode(const NiOBBNode&) = delete;
    NiOBBNode& operator=(const NiOBBNode&) = delete;

    virtual bool IsLeaf() const { return false; }
    virtual bool TestCollision(NiOBBNode* pkOther, int iDepth0, int iDepth1);
    virtual int FindCollision(NiOBBNode* pkOther, NiAVObject* pkRoot0, NiAVObject* pkRoot1, NiAVObject* pkObj0,
                              NiAVObject* pkObj1, int iDepth0, int iDepth1, bool& bCollided);
    // The world-space ray against the triangles below this node; hits are added
    // to the picker's results for pkObject and set bHit, which a miss leaves as
    // it was. Returns 0 (go on).
    virtual int RayQuery(const NiPoint3& kOrigin, const NiPoint3& kDir, NiPick& kPick, bool& bHit,
                         NiAVObject* pkObject);

    void UpdateWorldBox();
    NiOBBox& GetBox() { return m_kBox; }
    NiOBBNode* GetChild(int i) const { return m_apkChild[i]; }

protected:
    // The normals of both boxes at the contact's point and the objects the contact is between.
    void FillContactReport(const NiOBBNode* pkOther, NiCollisionReport& kReport, NiAVObject* pkRoot0,
                           NiAVObject* pkRoot1, NiAVObject* pkObj0, NiAVObject* pkObj1) const;
    explicit NiOBBNode(NiOBBRoot* pkRoot);
    int BoxContact(NiOBBNode* pkOther, NiAVObject* pkRoot0, NiAVObject* pkRoot1, NiAVObject* pkObj0, NiAVObject* pkObj1,
                   bool& bCollided);

    NiOBBox m_kBox;
    NiOBBNode* m_apkChild[2];
    unsigned int m_uiStamp;
    NiOBBRoot* m_pkRoot;

    friend class NiOBBBuilder;
};

class NiOBBLeaf : public NiOBBNode
{
public:
    NiOBBLeaf(NiOBBRoot* pkRoot, const unsigned short* pusTriList, const NiPoint3* pkModelVertex,
              NiPoint3* pkWorldVertex, unsigned int uiTriangle);

    bool IsLeaf() const override { return true; }
    bool TestCollision(NiOBBNode* pkOther, int iDepth0, int iDepth1) override;
    int FindCollision(NiOBBNode* pkOther, NiAVObject* pkRoot0, NiAVObject* pkRoot1, NiAVObject* pkObj0,
                      NiAVObject* pkObj1, int iDepth0, int iDepth1, bool& bCollided) override;
    int RayQuery(const NiPoint3& kOrigin, const NiPoint3& kDir, NiPick& kPick, bool& bHit,
                 NiAVObject* pkObject) override;

    NiPoint3* m_apkVertex[3];

private:
    int TriangleContact(NiOBBLeaf* pkOther, NiAVObject* pkRoot0, NiAVObject* pkRoot1, NiAVObject* pkObj0,
                        NiAVObject* pkObj1, bool& bCollided);
};

class NiOBBRoot : public NiOBBMotion
{
public:
    // uiTriangles >= 1 triangles of pusTriList (three indices each).
    NiOBBRoot(unsigned int uiTriangles, const unsigned short* pusTriList, const NiPoint3* pkModelVertex,
              NiPoint3* pkWorldVertex, int iBinSize);
    virtual ~NiOBBRoot();
    NiOBBRoot(const NiOBBRoot&) = delete;
    NiOBBRoot& operator=(const NiOBBRoot&) = delete;

    void UpdateWorldTransform(const NiTransform& kWorld);
    const NiTransform& GetWorldTransform() const { return m_kWorld; }
    unsigned int GetChangeCount() const { return m_uiChangeCount; }
    NiOBBNode* GetRootNode() const { return m_pkNode; }

    virtual bool TestCollision(NiOBBRoot* pkOther, int iDepth0, int iDepth1);
    virtual int FindCollision(NiOBBRoot* pkOther, NiAVObject* pkRoot0, NiAVObject* pkRoot1, NiAVObject* pkObj0,
                              NiAVObject* pkObj1, int iDepth0, int iDepth1, bool& bCollided);
    // The ray against the tree in its current world placement (see NiOBBNode::RayQuery).
    virtual int RayQuery(const NiPoint3& kOrigin, const NiPoint3& kDir, NiPick& kPick, bool& bHit,
                         NiAVObject* pkObject);

    // Hands a report to the callbacks of both sides (the root object's data first).
    static int DispatchReport(NiCollisionReport& kReport);

private:
    NiOBBNode* m_pkNode;
    NiTransform m_kWorld;
    unsigned int m_uiChangeCount;
};
