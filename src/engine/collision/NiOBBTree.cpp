/*
 * Builds a binary tree of oriented boxes over a triangle list and answers overlap, contact and ray
 * queries with it. Construction fits a box to a range of triangles in model space, parts the range
 * by centroid and puts single triangles into leaves. A query enters at the root object, passes to
 * the top node and descends where boxes meet, refreshing world boxes on the way. The nodes share
 * the root's transform, change count, velocity and time step, so these must be set before a query.
 * Contacts become reports for the callbacks of both sides, whose results decide whether the search
 * goes on.
 */
#include "engine/collision/NiOBBTree.h"

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiPick.h"
#include "engine/collision/NiRayTriangle.h"
#include "engine/main/NiAVObject.h"
#include "engine/main/NiMatrix3.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------

class NiOBBBuilder
{
public:
    // Area and centroid are computed once per triangle because each level of the build reads them
    // again. The bin size is raised to at least 1, which keeps Build from splitting a range of one
    // triangle.
    NiOBBBuilder(NiOBBRoot* pkRoot, unsigned int uiTriangles, const unsigned short* pusTriList, const NiPoint3* pkModel,
                 NiPoint3* pkWorld, int iBinSize)
        : m_pkRoot(pkRoot),
          m_pusTriList(pusTriList),
          m_pkModel(pkModel),
          m_pkWorld(pkWorld),
          m_iBinSize(iBinSize < 1 ? 1 : iBinSize),
          m_kArea(uiTriangles),
          m_kCentroid(uiTriangles),
          m_kOrder(uiTriangles),
          m_kScratch(uiTriangles)
    {
        for (unsigned int i = 0; i < uiTriangles; i++)
        {
            const NiPoint3& kV0 = Vertex(i, 0);
            const NiPoint3& kV1 = Vertex(i, 1);
            const NiPoint3& kV2 = Vertex(i, 2);
            m_kArea[i] = 0.5f * (kV1 - kV0).Cross(kV2 - kV0).Length();
            m_kCentroid[i] = (kV0 + kV1 + kV2) * 0.33333334f;
            m_kOrder[i] = i;
        }
    }

    const NiPoint3& Vertex(unsigned int uiTriangle, int k) const { return m_pkModel[m_pusTriList[3 * uiTriangle + k]]; }

    // Fits the box to the triangles at positions iFirst..iLast of kOrder. The axes are
    // eigenvectors of an area-weighted covariance, so a large triangle steers the box more than a
    // patch of tiny ones; the extents come from the corners afterwards.
    void Fit(NiOBBNode* pkNode, int iFirst, int iLast, const std::vector<unsigned int>& kOrder)
    {
        float fArea = 0.0f;
        NiPoint3 kMean;
        for (int p = iFirst; p <= iLast; p++)
        {
            fArea += m_kArea[kOrder[p]];
            kMean += m_kCentroid[kOrder[p]] * m_kArea[kOrder[p]];
        }
        NiOBBox& kBox = pkNode->m_kBox;
        if (fArea > 0.0f)
        {
            kMean = kMean / fArea;
            float afC[3][3] = {};
            for (int p = iFirst; p <= iLast; p++)
            {
                unsigned int t = kOrder[p];
                for (int j = 0; j < 3; j++)
                    for (int k = 0; k < 3; k++)
                    {
                        // Four equally weighted points stand for a triangle: its centroid and its
                        // three corners. That is why the sum is later divided by 4 * fArea.
                        afC[j][k] +=
                            m_kArea[t] * (m_kCentroid[t][j] * m_kCentroid[t][k] + Vertex(t, 0)[j] * Vertex(t, 0)[k] +
                                          Vertex(t, 1)[j] * Vertex(t, 1)[k] + Vertex(t, 2)[j] * Vertex(t, 2)[k]);
                    }
            }
            // The mean of the products minus the product of the means is the covariance about
            // kMean. On one axis, equal weights at 1 and 3 give 5 - 2 * 2 = 1.
            for (int j = 0; j < 3; j++)
                for (int k = 0; k < 3; k++)
                    afC[j][k] = afC[j][k] / (4.0f * fArea) - kMean[j] * kMean[k];
            NiMatrix3 kCov(afC[0][0], afC[0][1], afC[0][2], afC[1][0], afC[1][1], afC[1][2], afC[2][0], afC[2][1],
                           afC[2][2]);
            NiPoint3 kValues;
            NiMatrix3 kVectors;
            kCov.EigenSolveSymmetric(kValues, kVectors);
            for (int k = 0; k < 3; k++)
                kBox.m_akModelAxis[k] = kVectors.GetRow(k);
        }
        else
        {
            // Triangles without area: the centroid mean and the model axes.
            for (int p = iFirst; p <= iLast; p++)
                kMean += m_kCentroid[kOrder[p]];
            kMean = kMean / static_cast<float>(iLast - iFirst + 1);
        }
        // The range is taken over corners, not centroids, since corners reach further out. It is
        // measured from kMean, and Finish has to be given the same point.
        NiPoint3 kLo, kHi;
        for (int p = iFirst; p <= iLast; p++)
            for (int v = 0; v < 3; v++)
                for (int k = 0; k < 3; k++)
                {
                    float f = kBox.m_akModelAxis[k].Dot(Vertex(kOrder[p], v) - kMean);
                    kLo[k] = std::fmin(kLo[k], f);
                    kHi[k] = std::fmax(kHi[k], f);
                }
        Finish(kBox, kMean, kLo, kHi);
    }

    // Turns ranges measured from kMean into half widths and a center: a range of -1 to 3 gives an
    // extent of 2 and moves the center by +1 along that axis.
    void Finish(NiOBBox& kBox, const NiPoint3& kMean, const NiPoint3& kLo, const NiPoint3& kHi)
    {
        kBox.m_kModelCenter = kMean;
        for (int k = 0; k < 3; k++)
        {
            kBox.m_afModelExtent[k] = (kHi[k] - kLo[k]) * 0.5f;
            kBox.m_kModelCenter += kBox.m_akModelAxis[k] * ((kHi[k] + kLo[k]) * 0.5f);
        }
        kBox.m_pkRoot = m_pkRoot;
        // A new node's stamp and a new root's change count are both 0, so UpdateWorldBox does
        // nothing until the root's transform first changes. The world fields therefore have to be
        // filled here.
        kBox.Transform(NiTransform());
    }

    // Splits first..last of kOrder into kTarget: front group first..e, back group p..last.
    void Split(const NiOBBox& kBox, int iFirst, int iLast, const std::vector<unsigned int>& kOrder,
               std::vector<unsigned int>& kTarget, int& iE, int& iP)
    {
        int iMid = (iFirst + iLast) / 2;
        for (int k = 0; k < 3; k++)
        {
            // One index fills kTarget from the left and the other from the right, so the two
            // groups meet without a gap and the back group comes out in reverse order.
            int iFront = iFirst, iBack = iLast;
            for (int p = iFirst; p <= iLast; p++)
            {
                float f = kBox.m_akModelAxis[k].Dot(m_kCentroid[kOrder[p]] - kBox.m_kModelCenter);
                // A centroid exactly on the dividing plane goes by its position, so coincident
                // centroids still part: for positions 0..3 with f zero throughout, iMid is 1 and
                // the groups are 0..1 and 2..3.
                if (f > 0.0f || (f == 0.0f && p <= iMid))
                    kTarget[iFront++] = kOrder[p];
                else
                    kTarget[iBack--] = kOrder[p];
            }
            iE = iFront - 1;
            iP = iBack + 1;
            // Both groups need at least one triangle. If everything falls in front, iE is iLast
            // and iP is iLast + 1, and the next axis is tried, overwriting kTarget.
            if (iE >= iFirst && iP <= iLast)
                return;
        }
        // None of the axes parts the centroids, so the order is kept and cut in the middle. Build
        // calls this with two or more triangles, which leaves neither half empty.
        for (int p = iFirst; p <= iLast; p++)
            kTarget[p] = kOrder[p];
        iE = iMid;
        iP = iMid + 1;
    }

    // Recurses into the front group and loops on the back group, so only front groups deepen the
    // call stack. pkOrder holds the current order of the range, and pkScratch receives the split
    // one.
    void Build(NiOBBNode* pkNode, int iFirst, int iLast, std::vector<unsigned int>* pkOrder,
               std::vector<unsigned int>* pkScratch)
    {
        Fit(pkNode, iFirst, iLast, *pkOrder);
        // A range is split when it holds more than m_iBinSize triangles: with a bin size of 4,
        // five are split, while four stay together under one box without children.
        while (iLast - iFirst >= m_iBinSize)
        {
            int iE, iP;
            Split(pkNode->m_kBox, iFirst, iLast, *pkOrder, *pkScratch, iE, iP);
            if (iFirst < iE)
            {
                NiOBBNode* pkChild = new NiOBBNode(m_pkRoot);
                pkNode->m_apkChild[0] = pkChild;
                // The arrays are passed swapped because Split wrote the new order into pkScratch.
                // The recursion writes only to positions iFirst..iE of either array, so iP..iLast
                // of pkScratch is still intact for the back group.
                Build(pkChild, iFirst, iE, pkScratch, pkOrder);
            }
            else
            {
                // A group of one triangle becomes a leaf whatever the bin size is. The array entry
                // at its position is the triangle's number in the list.
                pkNode->m_apkChild[0] =
                    new NiOBBLeaf(m_pkRoot, m_pusTriList, m_pkModel, m_pkWorld, (*pkScratch)[iFirst]);
            }
            if (iP == iLast)
            {
                pkNode->m_apkChild[1] = new NiOBBLeaf(m_pkRoot, m_pusTriList, m_pkModel, m_pkWorld, (*pkScratch)[iP]);
                return;
            }
            NiOBBNode* pkChild = new NiOBBNode(m_pkRoot);
            pkNode->m_apkChild[1] = pkChild;
            // The loop starts with a split, which needs a fitted box, so the back child is fitted
            // before it becomes the current node. The swap then makes the order just written the
            // source of the next round.
            Fit(pkChild, iP, iLast, *pkScratch);
            pkNode = pkChild;
            iFirst = iP;
            std::swap(pkOrder, pkScratch);
        }
    }

    NiOBBRoot* m_pkRoot;
    const unsigned short* m_pusTriList;
    const NiPoint3* m_pkModel;
    NiPoint3* m_pkWorld;
    int m_iBinSize;
    std::vector<float> m_kArea;
    std::vector<NiPoint3> m_kCentroid;
    std::vector<unsigned int> m_kOrder;
    std::vector<unsigned int> m_kScratch;
};

NiOBBNode::NiOBBNode(NiOBBRoot* pkRoot) : m_apkChild{nullptr, nullptr}, m_uiStamp(0), m_pkRoot(pkRoot)
{}

// Builds the whole subtree below this node. The builder and its arrays last only for this call;
// the leaves keep pointers into pkWorldVertex, which must outlive the tree's queries.
NiOBBNode::NiOBBNode(NiOBBRoot* pkRoot, unsigned int uiTriangles, const unsigned short* pusTriList,
                     const NiPoint3* pkModelVertex, NiPoint3* pkWorldVertex, int iBinSize)
    : NiOBBNode(pkRoot)
{
    NiOBBBuilder kBuilder(pkRoot, uiTriangles, pusTriList, pkModelVertex, pkWorldVertex, iBinSize);
    kBuilder.Build(this, 0, static_cast<int>(uiTriangles) - 1, &kBuilder.m_kOrder, &kBuilder.m_kScratch);
}

// A node owns its children, so deleting the top node frees the tree. A leaf's child pointers are
// null, which delete ignores.
NiOBBNode::~NiOBBNode()
{
    delete m_apkChild[0];
    delete m_apkChild[1];
}

// Fits a box to one triangle, with axes along its first edge, across that edge in the plane, and
// along the normal. For corners (0,0,0), (2,0,0) and (0,1,0) the extents are 1, 0.5 and 0 and the
// center is (1, 0.5, 0).
NiOBBLeaf::NiOBBLeaf(NiOBBRoot* pkRoot, const unsigned short* pusTriList, const NiPoint3* pkModelVertex,
                     NiPoint3* pkWorldVertex, unsigned int uiTriangle)
    : NiOBBNode(pkRoot)
{
    const unsigned short* pusI = pusTriList + 3 * uiTriangle;
    // The leaf stores addresses in the world vertex array, not copies. Triangle contacts and ray
    // hits read whatever the array holds at that moment, whereas the box follows the root's
    // transform; the two have to describe the same placement.
    for (int k = 0; k < 3; k++)
        m_apkVertex[k] = &pkWorldVertex[pusI[k]];
    const NiPoint3& kV0 = pkModelVertex[pusI[0]];
    const NiPoint3& kV1 = pkModelVertex[pusI[1]];
    const NiPoint3& kV2 = pkModelVertex[pusI[2]];
    NiPoint3 kC = (kV0 + kV1 + kV2) * 0.33333334f;
    NiPoint3 kA0 = kV1 - kV0;
    kA0.Unitize();
    // Removing the part along kA0 leaves the direction in the triangle's plane that is
    // perpendicular to the first edge.
    NiPoint3 kA1 = (kV2 - kV0) - kA0 * kA0.Dot(kV2 - kV0);
    kA1.Unitize();
    m_kBox.m_akModelAxis[0] = kA0;
    m_kBox.m_akModelAxis[1] = kA1;
    m_kBox.m_akModelAxis[2] = kA0.Cross(kA1);
    NiPoint3 kLo, kHi;
    for (const NiPoint3* pkV : {&kV0, &kV1, &kV2})
        for (int k = 0; k < 3; k++)
        {
            float f = m_kBox.m_akModelAxis[k].Dot(*pkV - kC);
            kLo[k] = std::fmin(kLo[k], f);
            kHi[k] = std::fmax(kHi[k], f);
        }
    m_kBox.m_kModelCenter = kC;
    for (int k = 0; k < 3; k++)
    {
        m_kBox.m_afModelExtent[k] = (kHi[k] - kLo[k]) * 0.5f;
        m_kBox.m_kModelCenter += m_kBox.m_akModelAxis[k] * ((kHi[k] + kLo[k]) * 0.5f);
    }
    m_kBox.m_pkRoot = pkRoot;
    m_kBox.Transform(NiTransform());
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

void NiOBBNode::UpdateWorldBox()
{
    // The box is transformed only when a query reaches the node after the root's transform has
    // changed, so parts of the tree that are not visited cost nothing.
    if (m_uiStamp != m_pkRoot->GetChangeCount())
    {
        m_kBox.Transform(m_pkRoot->GetWorldTransform());
        m_uiStamp = m_pkRoot->GetChangeCount();
    }
}

// Descends both trees together for as long as boxes meet. It answers from boxes alone: true means
// that two boxes at the end of the descent meet, not that triangles do.
bool NiOBBNode::TestCollision(NiOBBNode* pkB, int iDepth0, int iDepth1)
{
    if (!pkB)
        return false;
    UpdateWorldBox();
    pkB->UpdateWorldBox();
    if (!m_kBox.TestIntersection(pkB->m_kBox))
        return false;
    // A depth of 0 stops here and accepts the box result. A negative depth counts further down and
    // does not reach 0, so it sets no limit.
    if (iDepth0 == 0 || iDepth1 == 0)
        return true;
    if (!m_apkChild[0] && !m_apkChild[1])
        return true;
    // A leaf has no children to pair up, so only this side descends and only its depth is used up.
    if (pkB->IsLeaf())
    {
        return (m_apkChild[0] && m_apkChild[0]->TestCollision(pkB, iDepth0 - 1, iDepth1)) ||
               (m_apkChild[1] && m_apkChild[1]->TestCollision(pkB, iDepth0 - 1, iDepth1));
    }
    for (NiOBBNode* pkA : m_apkChild)
        for (NiOBBNode* pkBB : pkB->m_apkChild)
            if (pkA && pkA->TestCollision(pkBB, iDepth0 - 1, iDepth1 - 1))
                return true;
    return false;
}

// The leaf stays fixed while the other tree descends, so iDepth0 is passed on unchanged. Null
// children of pkB are turned away by the check at the top.
bool NiOBBLeaf::TestCollision(NiOBBNode* pkB, int iDepth0, int iDepth1)
{
    if (!pkB)
        return false;
    UpdateWorldBox();
    pkB->UpdateWorldBox();
    if (!m_kBox.TestIntersection(pkB->GetBox()))
        return false;
    if (pkB->IsLeaf() || iDepth1 == 0 || (!pkB->GetChild(0) && !pkB->GetChild(1)))
        return true;
    (void)iDepth0;
    return TestCollision(pkB->GetChild(0), iDepth0, iDepth1 - 1) ||
           TestCollision(pkB->GetChild(1), iDepth0, iDepth1 - 1);
}

// The normals depend on the contact point, so kReport.m_kPoint must be set before the call.
void NiOBBNode::FillContactReport(const NiOBBNode* pkB, NiCollisionReport& kReport, NiAVObject* pkRoot0,
                                  NiAVObject* pkRoot1, NiAVObject* pkObj0, NiAVObject* pkObj1) const
{
    m_kBox.GetContactNormal(kReport.m_kPoint, kReport.m_kNormal0);
    pkB->m_kBox.GetContactNormal(kReport.m_kPoint, kReport.m_kNormal1);
    kReport.m_pkRoot0 = pkRoot0;
    kReport.m_pkRoot1 = pkRoot1;
    kReport.m_pkObj0 = pkObj0;
    kReport.m_pkObj1 = pkObj1;
}

// Reports a contact between two boxes instead of triangles. If neither side moves, the time is 0
// and the point lies midway between the centers; otherwise the boxes are swept over the time step.
int NiOBBNode::BoxContact(NiOBBNode* pkB, NiAVObject* pkRoot0, NiAVObject* pkRoot1, NiAVObject* pkObj0,
                          NiAVObject* pkObj1, bool& bCollided)
{
    NiCollisionReport kReport;
    NiPoint3 kMid = (m_kBox.m_kCenter + pkB->m_kBox.m_kCenter) * 0.5f;
    const NiOBBRoot* pkRootB = pkB->m_pkRoot;
    if (m_pkRoot->m_kVelocity == NiPoint3::ZERO && pkRootB->m_kVelocity == NiPoint3::ZERO)
    {
        kReport.m_fTime = 0.0f;
        kReport.m_kPoint = kMid;
    }
    else
    {
        // FindIntersection leaves the point untouched when the boxes already overlap at time 0.
        // FLT_MAX marks that case, and the midpoint of the centers then takes its place.
        kReport.m_kPoint = NiPoint3(FLT_MAX, FLT_MAX, FLT_MAX);
        if (!m_kBox.FindIntersection(pkB->m_kBox, kReport.m_fTime, kReport.m_kPoint))
            return 0;
        if (kReport.m_kPoint.x == FLT_MAX)
            kReport.m_kPoint = kMid;
    }
    // The flag records the contact itself, so it stays true even if the callbacks return 0 and the
    // search continues.
    bCollided = true;
    FillContactReport(pkB, kReport, pkRoot0, pkRoot1, pkObj0, pkObj1);
    return NiOBBRoot::DispatchReport(kReport);
}

// Only this tree descends here, with pkB passed on whole; once a leaf is reached, its override
// walks down pkB. A positive result comes from the callbacks and ends the search at once.
int NiOBBNode::FindCollision(NiOBBNode* pkB, NiAVObject* pkRoot0, NiAVObject* pkRoot1, NiAVObject* pkObj0,
                             NiAVObject* pkObj1, int iDepth0, int iDepth1, bool& bCollided)
{
    if (!pkB)
        return 0;
    UpdateWorldBox();
    pkB->UpdateWorldBox();
    if (!m_kBox.TestIntersection(pkB->m_kBox))
        return 0;
    // At a depth limit or without both children, the contact is reported for the boxes themselves.
    if (iDepth0 == 0 || iDepth1 == 0 || !m_apkChild[0] || !m_apkChild[1])
        return BoxContact(pkB, pkRoot0, pkRoot1, pkObj0, pkObj1, bCollided);
    int iResult = m_apkChild[0]->FindCollision(pkB, pkRoot0, pkRoot1, pkObj0, pkObj1, iDepth0 - 1, iDepth1, bCollided);
    if (iResult > 0)
        return iResult;
    iResult = m_apkChild[1]->FindCollision(pkB, pkRoot0, pkRoot1, pkObj0, pkObj1, iDepth0 - 1, iDepth1, bCollided);
    return iResult > 0 ? iResult : 0;
}

int NiOBBLeaf::FindCollision(NiOBBNode* pkB, NiAVObject* pkRoot0, NiAVObject* pkRoot1, NiAVObject* pkObj0,
                             NiAVObject* pkObj1, int iDepth0, int iDepth1, bool& bCollided)
{
    if (!pkB)
        return 0;
    UpdateWorldBox();
    pkB->UpdateWorldBox();
    if (!m_kBox.TestIntersection(pkB->GetBox()))
        return 0;
    if (pkB->IsLeaf())
    {
        // Triangles are compared only if both depths began negative. A depth that began at 0 or
        // above stops at 0 and cannot turn negative: starting from 5, a leaf three levels down
        // sees 2 and reports boxes.
        if (iDepth0 >= 0 || iDepth1 >= 0)
            return BoxContact(pkB, pkRoot0, pkRoot1, pkObj0, pkObj1, bCollided);
        return TriangleContact(static_cast<NiOBBLeaf*>(pkB), pkRoot0, pkRoot1, pkObj0, pkObj1, bCollided);
    }
    // Here pkB is not a leaf, so its side descends and uses up iDepth1 while this leaf stays in
    // place.
    if (iDepth1 != 0 && (pkB->GetChild(0) || pkB->GetChild(1)))
    {
        int iResult =
            FindCollision(pkB->GetChild(0), pkRoot0, pkRoot1, pkObj0, pkObj1, iDepth0, iDepth1 - 1, bCollided);
        if (iResult > 0)
            return iResult;
        iResult = FindCollision(pkB->GetChild(1), pkRoot0, pkRoot1, pkObj0, pkObj1, iDepth0, iDepth1 - 1, bCollided);
        return iResult > 0 ? iResult : 0;
    }
    return BoxContact(pkB, pkRoot0, pkRoot1, pkObj0, pkObj1, bCollided);
}

// ---------------------------------------------------------------------------
// Triangle contact of two leaves: the edges of each moving triangle swept
// against the other's face
// ---------------------------------------------------------------------------

namespace
{
// One crossing of the swept edge's quadrilateral with the face's plane.
struct ObbSweepCrossing
{
    // Measured from the start of the step. The point is given in the frame in which the face
    // rests, not in world space at that time.
    float m_fTime;
    NiPoint3 m_kPoint;
};

// Least-squares barycentric coordinates (weights of U0, U1, U2) of X.
void ObbSweepBarycentric(const NiPoint3* const* apkU, const NiPoint3& kX, float afCoord[3])
{
    // Solves the 2x2 normal equations for the weights of the two edges from U0. With U0 at the
    // origin, U1 = (1,0,0) and U2 = (0,1,0), the point (0.25, 0.25, 0) gets the weights 0.5, 0.25,
    // 0.25.
    NiPoint3 kE0 = *apkU[1] - *apkU[0];
    NiPoint3 kE1 = *apkU[2] - *apkU[0];
    NiPoint3 kQ = kX - *apkU[0];
    float f00 = kE0.Dot(kE0), f01 = kE0.Dot(kE1), f11 = kE1.Dot(kE1);
    float fQ0 = kE0.Dot(kQ), fQ1 = kE1.Dot(kQ);
    float fDet = f00 * f11 - f01 * f01;
    float fX = 0.0f, fY = 0.0f;
    if (fDet != 0.0f)
    {
        fX = (f11 * fQ0 - f01 * fQ1) / fDet;
        fY = (f00 * fQ1 - f01 * fQ0) / fDet;
    }
    afCoord[0] = 1.0f - fX - fY;
    afCoord[1] = fX;
    afCoord[2] = fY;
}

// The edge P0 P1 moving with kW over [0, fT] against the face (U0, U1, U2) at
// rest: the earliest time a point of the edge lies inside the face replaces
// fBest and kBest when it is earlier.
void ObbSweepEdgeAgainstFace(const NiPoint3& kP0, const NiPoint3& kP1, const NiPoint3& kW, float fT,
                             const NiPoint3* const* apkU, bool& bFound, float& fBest, NiPoint3& kBest)
{
    NiPoint3 kNormal = (*apkU[1] - *apkU[0]).Cross(*apkU[2] - *apkU[0]);
    // A face without area (a list's degenerate triple) has no inside to enter.
    if (kNormal == NiPoint3::ZERO)
        return;
    float fD = kNormal.Dot(*apkU[0]);
    // The moving edge sweeps out a parallelogram with these corners. Its cut with the face's plane
    // is a segment, and the search is for the earliest point of that segment inside the face.
    const NiPoint3 akEnd[4] = {kP0, kP1, kP0 + kW * fT, kP1 + kW * fT};
    const float afTime[4] = {0.0f, 0.0f, fT, fT};
    float afDist[4];
    for (int i = 0; i < 4; i++)
        afDist[i] = kNormal.Dot(akEnd[i]) - fD;

    // The sides: the edge at time 0, the path of P0, the path of P1, the edge at time T.
    static const int s_aaiSide[4][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
    ObbSweepCrossing akCross[2];
    int iCrossings = 0;
    for (int s = 0; s < 4 && iCrossings < 2; s++)
    {
        int a = s_aaiSide[s][0], b = s_aaiSide[s][1];
        float fDa = afDist[a], fDb = afDist[b];
        // The whole side lies in the plane, so there is no single crossing and both of its ends
        // are taken.
        if (fDa == 0.0f && fDb == 0.0f)
        {
            akCross[iCrossings++] = {afTime[a], akEnd[a]};
            if (iCrossings < 2)
                akCross[iCrossings++] = {afTime[b], akEnd[b]};
            continue;
        }
        if (fDa * fDb > 0.0f)
            continue;
        // The normal is not of unit length, but its scale cancels in this ratio. Distances of 1
        // and -3 give 0.25, so a side running from time 0 to 2 crosses at 0.5.
        float fS = fDa / (fDa - fDb);
        akCross[iCrossings++] = {afTime[a] + (afTime[b] - afTime[a]) * fS, akEnd[a] + (akEnd[b] - akEnd[a]) * fS};
    }
    if (iCrossings == 0)
        return;
    if (iCrossings == 1)
        akCross[1] = akCross[0];
    // The entry has to be the earlier crossing, since the search below runs from entry to exit and
    // takes the first point inside.
    if (akCross[1].m_fTime < akCross[0].m_fTime)
        std::swap(akCross[0], akCross[1]);
    const ObbSweepCrossing& kEntry = akCross[0];
    const ObbSweepCrossing& kExit = akCross[1];

    float afIn[3], afOut[3];
    ObbSweepBarycentric(apkU, kEntry.m_kPoint, afIn);
    ObbSweepBarycentric(apkU, kExit.m_kPoint, afOut);
    float fTime = 0.0f;
    NiPoint3 kPoint;
    bool bInside = afIn[0] >= 0.0f && afIn[1] >= 0.0f && afIn[2] >= 0.0f;
    // The entry is already inside the face, and nothing on the segment is earlier.
    if (bInside)
    {
        fTime = kEntry.m_fTime;
        kPoint = kEntry.m_kPoint;
    }
    else
    {
        for (int k = 0; k < 3 && !bInside; k++)
        {
            if (afIn[k] >= 0.0f || afOut[k] < 0.0f)
                continue;
            // Barycentric weights change linearly along the segment, so this is where weight k
            // rises to zero. Going from -0.5 to 1.5 gives 0.25.
            float fH = afIn[k] / (afIn[k] - afOut[k]);
            bool bOthers = true;
            // The segment enters the face at this point only if the other two weights are not
            // negative there; otherwise it crosses the edge's line outside the face.
            for (int j = 0; j < 3; j++)
                if (j != k && afIn[j] + (afOut[j] - afIn[j]) * fH < 0.0f)
                    bOthers = false;
            if (!bOthers)
                continue;
            bInside = true;
            fTime = (1.0f - fH) * kEntry.m_fTime + fH * kExit.m_fTime;
            kPoint = kEntry.m_kPoint * (1.0f - fH) + kExit.m_kPoint * fH;
        }
    }
    // The best result is carried across the three edges of a triangle. On equal times the edge
    // tested first is kept.
    if (bInside && (!bFound || fTime < fBest))
    {
        bFound = true;
        fBest = fTime;
        kBest = kPoint;
    }
}

// The three edges of triangle V moving with kW against the face U at rest.
bool ObbSweepEdgesAgainstFace(const NiPoint3* const* apkV, const NiPoint3& kW, float fT, const NiPoint3* const* apkU,
                              float& fTime, NiPoint3& kPoint)
{
    bool bFound = false;
    ObbSweepEdgeAgainstFace(*apkV[0], *apkV[1], kW, fT, apkU, bFound, fTime, kPoint);
    ObbSweepEdgeAgainstFace(*apkV[0], *apkV[2], kW, fT, apkU, bFound, fTime, kPoint);
    ObbSweepEdgeAgainstFace(*apkV[1], *apkV[2], kW, fT, apkU, bFound, fTime, kPoint);
    return bFound;
}
} // namespace

// Runs two sweeps, each with one triangle at rest and the other moving with the relative velocity,
// because an edge of either one may be what passes through the other's face. The earlier hit is
// reported, with ties going to the first sweep.
int NiOBBLeaf::TriangleContact(NiOBBLeaf* pkB, NiAVObject* pkRoot0, NiAVObject* pkRoot1, NiAVObject* pkObj0,
                               NiAVObject* pkObj1, bool& bCollided)
{
    // The step is taken from this side's root alone, so both roots need the same time step.
    const float fT = m_pkRoot->m_fTimeStep;
    const NiPoint3& kVA = m_pkRoot->m_kVelocity;
    const NiPoint3& kVB = pkB->m_pkRoot->m_kVelocity;
    float fTA = 0.0f, fTB = 0.0f;
    NiPoint3 kPA, kPB;
    bool bA = ObbSweepEdgesAgainstFace(m_apkVertex, kVA - kVB, fT, pkB->m_apkVertex, fTA, kPA);
    bool bB = ObbSweepEdgesAgainstFace(pkB->m_apkVertex, kVB - kVA, fT, m_apkVertex, fTB, kPB);
    if (!bA && !bB)
        return 0;
    NiCollisionReport kReport;
    if (bA && (!bB || fTB >= fTA))
    {
        kReport.m_fTime = fTA;
        // The sweep held pkB at rest, so its own motion is added to get the world position. With
        // kVB = (0,0,2) and a time of 0.5 the point moves by (0,0,1).
        kReport.m_kPoint = kPA + kVB * fTA;
    }
    else
    {
        kReport.m_fTime = fTB;
        kReport.m_kPoint = kPB + kVA * fTB;
    }
    bCollided = true;
    FillContactReport(pkB, kReport, pkRoot0, pkRoot1, pkObj0, pkObj1);
    // These point to the vertex arrays inside the leaves, and the report itself is a local. A
    // callback that wants to keep the data has to copy it.
    kReport.m_ppkTri0 = m_apkVertex;
    kReport.m_ppkTri1 = pkB->m_apkVertex;
    return NiOBBRoot::DispatchReport(kReport);
}

// ---------------------------------------------------------------------------
// Ray query
// ---------------------------------------------------------------------------

int NiOBBNode::RayQuery(const NiPoint3& kOrigin, const NiPoint3& kDir, NiPick& kPick, bool& bHit, NiAVObject* pkObject)
{
    UpdateWorldBox();
    if (!m_kBox.TestRay(kOrigin, kDir))
        return 0;
    // Both children are visited without sorting by distance, since hits are collected in the
    // picker and the first one found need not be the nearest.
    for (NiOBBNode* pkChild : m_apkChild)
    {
        if (!pkChild)
            continue;
        int iResult = pkChild->RayQuery(kOrigin, kDir, kPick, bHit, pkObject);
        if (iResult > 0)
            return iResult;
    }
    return 0;
}

int NiOBBLeaf::RayQuery(const NiPoint3& kOrigin, const NiPoint3& kDir, NiPick& kPick, bool& bHit, NiAVObject* pkObject)
{
    UpdateWorldBox();
    if (!m_kBox.TestRay(kOrigin, kDir))
        return 0;
    NiPoint3 kPoint;
    float fT, fU, fV;
    // The hit byte answers for the whole query: a leaf the ray misses leaves an earlier leaf's
    // hit standing.
    if (IntersectRayTriangle(kOrigin, kDir, *m_apkVertex[0], *m_apkVertex[1], *m_apkVertex[2], kPick.GetFrontOnly(),
                             kPoint, fT, fU, fV))
    {
        bHit = true;
        NiPoint3 kNormal;
        // The normal follows the winding of the corners and is worked out only on request;
        // otherwise the picker is given a null pointer.
        if (kPick.GetReturnNormal())
        {
            kNormal = (*m_apkVertex[1] - *m_apkVertex[0]).Cross(*m_apkVertex[2] - *m_apkVertex[0]);
            kNormal.Unitize();
        }
        kPick.AddExternalHit(pkObject, kPoint, fT, kPick.GetReturnNormal() ? &kNormal : nullptr);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Root
// ---------------------------------------------------------------------------

NiOBBRoot::NiOBBRoot(unsigned int uiTriangles, const unsigned short* pusTriList, const NiPoint3* pkModelVertex,
                     NiPoint3* pkWorldVertex, int iBinSize)
    : m_pkNode(nullptr), m_uiChangeCount(0)
{
    // A lone triangle gets its leaf directly, because Build would leave it as a plain node that
    // knows no triangle. The nodes only store the pointer to this root while it is still being
    // constructed.
    if (uiTriangles < 2)
        m_pkNode = new NiOBBLeaf(this, pusTriList, pkModelVertex, pkWorldVertex, 0);
    else
        m_pkNode = new NiOBBNode(this, uiTriangles, pusTriList, pkModelVertex, pkWorldVertex, iBinSize);
}

NiOBBRoot::~NiOBBRoot()
{
    delete m_pkNode;
}

void NiOBBRoot::UpdateWorldTransform(const NiTransform& kWorld)
{
    // An equal transform leaves the count alone, so boxes that are up to date are not computed
    // again.
    if (kWorld != m_kWorld)
    {
        m_kWorld = kWorld;
        m_uiChangeCount++;
    }
}

bool NiOBBRoot::TestCollision(NiOBBRoot* pkOther, int iDepth0, int iDepth1)
{
    // A tree is not tested against itself, as its boxes would trivially overlap.
    if (!pkOther || pkOther == this)
        return false;
    return m_pkNode->TestCollision(pkOther->m_pkNode, iDepth0, iDepth1);
}

int NiOBBRoot::FindCollision(NiOBBRoot* pkOther, NiAVObject* pkRoot0, NiAVObject* pkRoot1, NiAVObject* pkObj0,
                             NiAVObject* pkObj1, int iDepth0, int iDepth1, bool& bCollided)
{
    if (!pkOther || pkOther == this)
        return 0;
    return m_pkNode->FindCollision(pkOther->m_pkNode, pkRoot0, pkRoot1, pkObj0, pkObj1, iDepth0, iDepth1, bCollided);
}

int NiOBBRoot::RayQuery(const NiPoint3& kOrigin, const NiPoint3& kDir, NiPick& kPick, bool& bHit, NiAVObject* pkObject)
{
    return m_pkNode->RayQuery(kOrigin, kDir, kPick, bHit, pkObject);
}

// Calls up to two callbacks and merges their results: 0 from both lets the search go on, a 2 from
// either one wins, and other combinations give 1. Results of 1 and 2 thus give 2. The second
// callback runs whatever the first returned.
int NiOBBRoot::DispatchReport(NiCollisionReport& kReport)
{
    auto Side = [](NiAVObject* pkRoot, NiAVObject* pkObject) {
        // The root object's data is used if the root has a collision object; otherwise the
        // object's own data supplies the callback.
        NiCollisionData* pkData = pkRoot && pkRoot->GetCollisionObject() ? NiCollisionData::GetCollisionData(pkRoot)
                                                                         : NiCollisionData::GetCollisionData(pkObject);
        return pkData ? pkData->GetCollideCallback() : nullptr;
    };
    int iR0 = 0, iR1 = 0;
    if (NiCollisionData::CollisionCallback pfn = Side(kReport.m_pkRoot0, kReport.m_pkObj0))
        iR0 = pfn(kReport);
    if (kReport.m_pkRoot1)
    {
        if (NiCollisionData::CollisionCallback pfn = Side(kReport.m_pkRoot1, kReport.m_pkObj1))
        {
            // Each callback finds its own object as side 0. The second swap restores the order for
            // the caller.
            kReport.SwapSides();
            iR1 = pfn(kReport);
            kReport.SwapSides();
        }
    }
    if (iR0 == 0 && iR1 == 0)
        return 0;
    if (iR0 == 2 || iR1 == 2)
        return 2;
    return 1;
}
