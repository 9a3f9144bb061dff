/*
 * Fills, combines, inverts and decomposes 3x3 matrices held row by row in m_pEntry and applied to
 * column vectors. The rotation makers share one sign convention, which ExtractAngleAndAxis reads
 * back, so a sign changed in one place must change in the others too. The arithmetic operators
 * build a new matrix and leave their operands alone, while Inverse and the eigen solver write into
 * matrices the caller passes. The binary load and save walk the nine entries in the same row
 * order, which is what makes a saved matrix readable.
 */
#include "engine/main/NiMatrix3.h"

#include "engine/main/NiMath.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiSystem.h"

#include <cstring>

// MakeIdentity and MakeZero copy these two constants, so they must be constructed first; C++ gives
// no fixed order between them and static objects of other source files.
const NiMatrix3 NiMatrix3::IDENTITY(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
const NiMatrix3 NiMatrix3::ZERO(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);

void NiMatrix3::MakeIdentity()
{
    *this = IDENTITY;
}

void NiMatrix3::MakeZero()
{
    *this = ZERO;
}

// The signs make a positive angle turn y toward -z: at a quarter turn c = 0 and s = 1, so column
// 1, the image of y, is (0, 0, -1).
void NiMatrix3::MakeXRotation(float fAngle)
{
    float c = NiCos(fAngle);
    float s = NiSin(fAngle);
    *this = NiMatrix3(1.0f, 0.0f, 0.0f, 0.0f, c, s, 0.0f, -s, c);
}

// At a quarter turn column 0, the image of x, is (0, 0, 1), so x goes to z and z goes to -x.
void NiMatrix3::MakeYRotation(float fAngle)
{
    float c = NiCos(fAngle);
    float s = NiSin(fAngle);
    *this = NiMatrix3(c, 0.0f, -s, 0.0f, 1.0f, 0.0f, s, 0.0f, c);
}

// At a quarter turn column 0 is (0, -1, 0), so x goes to -y and y goes to x.
void NiMatrix3::MakeZRotation(float fAngle)
{
    float c = NiCos(fAngle);
    float s = NiSin(fAngle);
    *this = NiMatrix3(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Builds cos * I + (1 - cos) * a * aT plus the sine terms, whose signs agree with the single-axis
// makers: the axis (1, 0, 0) gives entry [1][2] = s and [2][1] = -s, as MakeXRotation does. An
// axis that is not of unit length gives a matrix that is no rotation.
void NiMatrix3::MakeRotation(float fAngle, float x, float y, float z)
{
    float c = NiCos(fAngle);
    float s = NiSin(fAngle);
    float t = 1.0f - c;
    float txy = t * x * y;
    float txz = t * x * z;
    float tyz = t * y * z;
    float sx = s * x;
    float sy = s * y;
    float sz = s * z;
    m_pEntry[0][0] = c + t * x * x;
    m_pEntry[0][1] = txy + sz;
    m_pEntry[0][2] = txz - sy;
    m_pEntry[1][0] = txy - sz;
    m_pEntry[1][1] = c + t * y * y;
    m_pEntry[1][2] = tyz + sx;
    m_pEntry[2][0] = txz + sy;
    m_pEntry[2][1] = tyz - sx;
    m_pEntry[2][2] = c + t * z * z;
}

void NiMatrix3::FromColumns(const NiPoint3& kCol0, const NiPoint3& kCol1, const NiPoint3& kCol2)
{
    SetCol(0, kCol0);
    SetCol(1, kCol1);
    SetCol(2, kCol2);
}

// Compares exactly, with no tolerance: 0 equals -0, and a matrix with a NaN entry differs even
// from itself.
bool NiMatrix3::operator==(const NiMatrix3& kMat) const
{
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            if (m_pEntry[r][c] != kMat.m_pEntry[r][c])
                return false;
    return true;
}

NiMatrix3 NiMatrix3::operator+(const NiMatrix3& kMat) const
{
    NiMatrix3 kResult;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            kResult.m_pEntry[r][c] = m_pEntry[r][c] + kMat.m_pEntry[r][c];
    return kResult;
}

NiMatrix3 NiMatrix3::operator-(const NiMatrix3& kMat) const
{
    NiMatrix3 kResult;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            kResult.m_pEntry[r][c] = m_pEntry[r][c] - kMat.m_pEntry[r][c];
    return kResult;
}

NiMatrix3 NiMatrix3::operator*(float fScalar) const
{
    NiMatrix3 kResult;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            kResult.m_pEntry[r][c] = m_pEntry[r][c] * fScalar;
    return kResult;
}

// Each component is the dot product of the point with a column. For a pure rotation this undoes M
// * v without building the transpose.
NiPoint3 operator*(const NiPoint3& kPt, const NiMatrix3& kMat)
{
    return NiPoint3(kPt.x * kMat.m_pEntry[0][0] + kPt.y * kMat.m_pEntry[1][0] + kPt.z * kMat.m_pEntry[2][0],
                    kPt.x * kMat.m_pEntry[0][1] + kPt.y * kMat.m_pEntry[1][1] + kPt.z * kMat.m_pEntry[2][1],
                    kPt.x * kMat.m_pEntry[0][2] + kPt.y * kMat.m_pEntry[1][2] + kPt.z * kMat.m_pEntry[2][2]);
}

// Entry [r][c] is column r of this matrix dotted with column c of kMat, which saves making the
// transpose first.
NiMatrix3 NiMatrix3::TransposeTimes(const NiMatrix3& kMat) const
{
    NiMatrix3 kResult;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            kResult.m_pEntry[r][c] = m_pEntry[0][r] * kMat.m_pEntry[0][c] + m_pEntry[1][r] * kMat.m_pEntry[1][c] +
                                     m_pEntry[2][r] * kMat.m_pEntry[2][c];
    return kResult;
}

// For a pure rotation the transpose is also the inverse; NiNode::ApplyTransform relies on that.
NiMatrix3 NiMatrix3::Transpose() const
{
    return NiMatrix3(m_pEntry[0][0], m_pEntry[1][0], m_pEntry[2][0], m_pEntry[0][1], m_pEntry[1][1], m_pEntry[2][1],
                     m_pEntry[0][2], m_pEntry[1][2], m_pEntry[2][2]);
}

// Writes the adjugate into kInv, then divides it by the determinant. kInv must be another matrix
// than this one, because m still refers to the source entries while kInv is being filled.
bool NiMatrix3::Inverse(NiMatrix3& kInv) const
{
    const float(&m)[3][3] = m_pEntry;
    kInv.m_pEntry[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    kInv.m_pEntry[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    kInv.m_pEntry[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    kInv.m_pEntry[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    kInv.m_pEntry[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    kInv.m_pEntry[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    kInv.m_pEntry[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    kInv.m_pEntry[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    kInv.m_pEntry[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];

    // The first row times the first column of the adjugate is the determinant, so the cofactors
    // are not worked out again.
    float fDet = m[0][0] * kInv.m_pEntry[0][0] + m[0][1] * kInv.m_pEntry[1][0] + m[0][2] * kInv.m_pEntry[2][0];
    // The limit is absolute, so small scales count as singular too: a uniform scale of 0.005 has
    // the determinant 1.25e-7 and returns false.
    if (NiAbs(fDet) <= 1e-06f)
        return false;
    float fInvDet = 1.0f / fDet;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            kInv.m_pEntry[r][c] *= fInvDet;
    return true;
}

// Expects a rotation. Its trace is 1 + 2 * cos(angle), which gives an angle from 0 to pi; NiACos
// absorbs a trace that rounding has pushed out of range.
void NiMatrix3::ExtractAngleAndAxis(float& fAngle, float& fX, float& fY, float& fZ) const
{
    const float(&m)[3][3] = m_pEntry;
    float fTrace = m[0][0] + m[1][1] + m[2][2];
    fAngle = NiACos((fTrace - 1.0f) * 0.5f);

    // These differences are 2 * sin(angle) times the axis. For MakeZRotation of a quarter turn the
    // trace is 1, the angle pi / 2 and the differences (0, 0, 2), which normalise to (0, 0, 1).
    fX = m[1][2] - m[2][1];
    fY = m[2][0] - m[0][2];
    fZ = m[0][1] - m[1][0];
    float fLength = NiSqrt(fX * fX + fY * fY + fZ * fZ);
    if (fLength > 1e-06f)
    {
        float fRecip = 1.0f / fLength;
        fX *= fRecip;
        fY *= fRecip;
        fZ *= fRecip;
        return;
    }
    // The sine vanishes both near 0 and near pi, so the angle tells the two apart; any limit well
    // between them would do.
    if (fAngle <= 1.0f)
    {
        // No rotation: any axis will do.
        fX = 1.0f;
        fY = 0.0f;
        fZ = 0.0f;
        return;
    }

    // A half turn: the axis from the diagonal, with the signs the candidate test picks.
    fX = NiSqrt((m[0][0] + 1.0f) * 0.5f);
    fY = NiSqrt((m[1][1] + 1.0f) * 0.5f);
    fZ = NiSqrt((m[2][2] + 1.0f) * 0.5f);
    // The square roots lose the signs of the axis. A vector along the axis is left in place by the
    // matrix, so a candidate passes when it moves by less than 0.001 (1e-6 squared).
    auto Fixed = [this](float x, float y, float z) {
        NiPoint3 kV(x, y, z);
        NiPoint3 kD = *this * kV - kV;
        return kD.LengthSquared() < 1e-06f;
    };
    if (Fixed(fX, fY, fZ))
        return;
    fZ = -fZ;
    if (Fixed(fX, fY, fZ))
        return;
    fY = -fY;
}

// Reduces the matrix to three diagonal and two off-diagonal values, then rotates the off-diagonal
// ones away while Q gathers the same rotations. Only the diagonal and the upper triangle are read,
// so an asymmetric matrix is treated as if its upper half were mirrored. The eigenvalues are not
// sorted. With rows (2,1,0), (1,2,0), (0,0,5) one step gives about 1, 3 and 5, with (0.707,
// -0.707, 0) as row 0.
void NiMatrix3::EigenSolveSymmetric(NiPoint3& kEigenvalues, NiMatrix3& kEigenvectors) const
{
    const float(&m)[3][3] = m_pEntry;
    float afDiag[3];
    float afSub[3];
    float Q[3][3];
    bool bReflection;

    // Householder reduction to tridiagonal form.
    float fA = m[0][1];
    float fB = m[0][2];
    afDiag[0] = m[0][0];
    afSub[2] = 0.0f;
    // Entry [0][2] is the one that must vanish for a tridiagonal form; when it is already
    // negligible the matrix is taken as it stands and Q starts as the identity.
    if (NiAbs(fB) >= 1e-08f)
    {
        float fLength = NiSqrt(fA * fA + fB * fB);
        float fU = fB / fLength;
        float fV = fA / fLength;
        float fQ = (m[2][2] - m[1][1]) * fU + 2.0f * m[1][2] * fV;
        afDiag[1] = m[1][1] + fU * fQ;
        afDiag[2] = m[2][2] - fU * fQ;
        afSub[0] = fLength;
        afSub[1] = m[1][2] - fV * fQ;
        float afQ[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, fV, fU}, {0.0f, fU, -fV}};
        std::memcpy(Q, afQ, sizeof(Q));
        // The starting Q has determinant -1 here, which the end of the method makes up for.
        bReflection = true;
    }
    else
    {
        afDiag[1] = m[1][1];
        afDiag[2] = m[2][2];
        afSub[0] = fA;
        afSub[1] = m[1][2];
        float afQ[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
        std::memcpy(Q, afQ, sizeof(Q));
        bReflection = false;
    }

    // QL with implicit shifts.
    const int iMaxIterations = 32;
    bool bStop = false;
    for (int i0 = 0; i0 < 3 && !bStop; i0++)
    {
        int i1;
        for (i1 = 0; i1 < iMaxIterations; i1++)
        {
            int i2;
            for (i2 = i0; i2 <= 1; i2++)
            {
                float fTmp = NiAbs(afDiag[i2]) + NiAbs(afDiag[i2 + 1]);
                float fSum = NiAbs(afSub[i2]) + fTmp;
                // An off-diagonal value counts as zero once adding it to its diagonal neighbours
                // no longer changes the float sum, so the test scales with the matrix.
                if (fSum == fTmp)
                    break;
            }
            // No coupling is left to the next value, so afDiag[i0] is final. Getting past this
            // also means that afSub[i0] is not 0 and can be divided by.
            if (i2 == i0)
                break;

            // The shift comes from the 2x2 block at i0. fR is added with the sign of fG, so that
            // the two never cancel in the divisor.
            float fG = (afDiag[i0 + 1] - afDiag[i0]) / (2.0f * afSub[i0]);
            float fR = NiSqrt(fG * fG + 1.0f);
            if (fG < 0.0f)
                fG = afDiag[i2] - afDiag[i0] + afSub[i0] / (fG - fR);
            else
                fG = afDiag[i2] - afDiag[i0] + afSub[i0] / (fG + fR);
            float fSin = 1.0f;
            float fCos = 1.0f;
            float fP = 0.0f;
            for (int i3 = i2 - 1; i3 >= i0; i3--)
            {
                float fF = fSin * afSub[i3];
                float fBeta = fCos * afSub[i3];
                // Divides by the larger of the two magnitudes, which keeps the ratio within 1 and
                // its square from overflowing.
                if (NiAbs(fF) >= NiAbs(fG))
                {
                    fCos = fG / fF;
                    fR = NiSqrt(fCos * fCos + 1.0f);
                    afSub[i3 + 1] = fF * fR;
                    fSin = 1.0f / fR;
                    fCos *= fSin;
                }
                else
                {
                    fSin = fF / fG;
                    fR = NiSqrt(fSin * fSin + 1.0f);
                    afSub[i3 + 1] = fG * fR;
                    fCos = 1.0f / fR;
                    fSin *= fCos;
                }
                fG = afDiag[i3 + 1] - fP;
                fR = (afDiag[i3] - fG) * fSin + 2.0f * fBeta * fCos;
                fP = fSin * fR;
                afDiag[i3 + 1] = fG + fP;
                fG = fCos * fR - fBeta;
                // Applies the rotation to two columns of Q, keeping them in step with the
                // diagonal.
                for (int i4 = 0; i4 < 3; i4++)
                {
                    fF = Q[i4][i3 + 1];
                    Q[i4][i3 + 1] = fSin * Q[i4][i3] + fCos * fF;
                    Q[i4][i3] = fCos * Q[i4][i3] - fSin * fF;
                }
            }
            afDiag[i0] -= fP;
            afSub[i0] = fG;
            afSub[i2] = 0.0f;
        }
        if (i1 == iMaxIterations)
            bStop = true; // not converged: keep the state reached
    }

    kEigenvalues = NiPoint3(afDiag[0], afDiag[1], afDiag[2]);
    // Q holds the eigenvectors in its columns, hence the swapped indices.
    for (int k = 0; k < 3; k++)
        for (int c = 0; c < 3; c++)
            kEigenvectors.m_pEntry[k][c] = Q[c][k];
    // Negating one eigenvector leaves it an eigenvector and turns the reflection back into a
    // right-handed set.
    if (bReflection)
    {
        for (int c = 0; c < 3; c++)
            kEigenvectors.m_pEntry[2][c] = -kEigenvectors.m_pEntry[2][c];
    }
}

char* NiMatrix3::GetViewerString(const char* pcPrefix) const
{
    if (!pcPrefix)
        pcPrefix = "";
    // Nine %g values of at most 12 characters (-1.17549e-38) take 108, the punctuation 19 and the
    // terminator 1: 128 beside the prefix.
    size_t stLength = std::strlen(pcPrefix) + 128;
    return NiViewerStringFormat(static_cast<unsigned int>(stLength), "%s = ((%g,%g,%g),(%g,%g,%g),(%g,%g,%g))",
                                pcPrefix, m_pEntry[0][0], m_pEntry[0][1], m_pEntry[0][2], m_pEntry[1][0],
                                m_pEntry[1][1], m_pEntry[1][2], m_pEntry[2][0], m_pEntry[2][1], m_pEntry[2][2]);
}

void NiMatrix3::LoadBinary(NiBinaryStream& kStream)
{
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            NiStreamLoadBinary(kStream, m_pEntry[r][c]);
}

// The snapping writes to the matrix itself, so saving can change it and the method is not const.
void NiMatrix3::SaveBinary(NiBinaryStream& kStream)
{
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
        {
            if (m_pEntry[r][c] != 0.0f && NiAbs(m_pEntry[r][c]) <= 1e-08f)
                m_pEntry[r][c] = 0.0f;
            NiStreamSaveBinary(kStream, m_pEntry[r][c]);
        }
    }
}
