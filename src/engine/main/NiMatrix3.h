#pragma once
// 3x3 matrix, row-major, applied to column vectors (M * v); the columns of a rotation are
// the images of the x, y and z axes.
#include "engine/main/NiPoint3.h"

class NiBinaryStream;

class NiMatrix3
{
public:
    NiMatrix3() : m_pEntry{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}} {}
    NiMatrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
        : m_pEntry{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}
    {}

    float GetEntry(unsigned int uiRow, unsigned int uiCol) const { return m_pEntry[uiRow][uiCol]; }
    void SetEntry(unsigned int uiRow, unsigned int uiCol, float fValue) { m_pEntry[uiRow][uiCol] = fValue; }
    NiPoint3 GetRow(unsigned int uiRow) const
    {
        return NiPoint3(m_pEntry[uiRow][0], m_pEntry[uiRow][1], m_pEntry[uiRow][2]);
    }
    NiPoint3 GetCol(unsigned int uiCol) const
    {
        return NiPoint3(m_pEntry[0][uiCol], m_pEntry[1][uiCol], m_pEntry[2][uiCol]);
    }
    void SetRow(unsigned int uiRow, const NiPoint3& kRow)
    {
        m_pEntry[uiRow][0] = kRow.x;
        m_pEntry[uiRow][1] = kRow.y;
        m_pEntry[uiRow][2] = kRow.z;
    }
    void SetCol(unsigned int uiCol, const NiPoint3& kCol)
    {
        m_pEntry[0][uiCol] = kCol.x;
        m_pEntry[1][uiCol] = kCol.y;
        m_pEntry[2][uiCol] = kCol.z;
    }

    void MakeIdentity();
    void MakeZero();
    void MakeXRotation(float fAngle);
    void MakeYRotation(float fAngle);
    void MakeZRotation(float fAngle);
    // Rotation about a unit axis (the axis is used as given).
    void MakeRotation(float fAngle, float x, float y, float z);
    void MakeRotation(float fAngle, const NiPoint3& kAxis) { MakeRotation(fAngle, kAxis.x, kAxis.y, kAxis.z); }
    // The matrix whose columns are the three vectors.
    void FromColumns(const NiPoint3& kCol0, const NiPoint3& kCol1, const NiPoint3& kCol2);

    bool operator==(const NiMatrix3& kMat) const;
    bool operator!=(const NiMatrix3& kMat) const { return !(*this == kMat); }
    NiMatrix3 operator+(const NiMatrix3& kMat) const;
    NiMatrix3 operator-(const NiMatrix3& kMat) const;
    // The products every world transform of every update pass takes: in the header, so that they
    // are made in place (the same sums in the same order).
    NiMatrix3 operator*(const NiMatrix3& kMat) const
    {
        NiMatrix3 kResult;
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                kResult.m_pEntry[r][c] = m_pEntry[r][0] * kMat.m_pEntry[0][c] + m_pEntry[r][1] * kMat.m_pEntry[1][c] +
                                         m_pEntry[r][2] * kMat.m_pEntry[2][c];
        return kResult;
    }
    NiMatrix3 operator*(float fScalar) const;
    NiPoint3 operator*(const NiPoint3& kPt) const
    {
        return NiPoint3(m_pEntry[0][0] * kPt.x + m_pEntry[0][1] * kPt.y + m_pEntry[0][2] * kPt.z,
                        m_pEntry[1][0] * kPt.x + m_pEntry[1][1] * kPt.y + m_pEntry[1][2] * kPt.z,
                        m_pEntry[2][0] * kPt.x + m_pEntry[2][1] * kPt.y + m_pEntry[2][2] * kPt.z);
    }
    // transpose(this) * kMat
    NiMatrix3 TransposeTimes(const NiMatrix3& kMat) const;
    NiMatrix3 Transpose() const;
    // False when the determinant is within 1e-6 of 0 (kInverse then holds the adjugate).
    bool Inverse(NiMatrix3& kInverse) const;

    void ExtractAngleAndAxis(float& fAngle, float& fX, float& fY, float& fZ) const;
    // For a symmetric matrix: row k of kEigenvectors is the eigenvector of eigenvalue k.
    void EigenSolveSymmetric(NiPoint3& kEigenvalues, NiMatrix3& kEigenvectors) const;

    // "label = ((..),(..),(..))", rows in order; the caller frees it with NiMemFree.
    char* GetViewerString(const char* pcPrefix) const;

    void LoadBinary(NiBinaryStream& kStream);
    // Snaps elements within 1e-8 of zero to exactly zero first.
    void SaveBinary(NiBinaryStream& kStream);

    static const NiMatrix3 IDENTITY;
    static const NiMatrix3 ZERO;

    float m_pEntry[3][3];
};

// transpose(M) * v
NiPoint3 operator*(const NiPoint3& kPt, const NiMatrix3& kMat);
