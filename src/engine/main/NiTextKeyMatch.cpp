/*
 * Compares a key with the wanted one and stores it as the last matched key only when the two are
 * equal.
 */
#include "engine/main/NiTextKeyMatch.h"

NiTextKeyMatch::NiTextKeyMatch(const NiFixedString& kMatchKey)
{
    m_kMatchKey = kMatchKey;
}

NiTextKeyMatch::~NiTextKeyMatch()
{
    m_kMatchKey = static_cast<const char*>(nullptr);
    m_kLastMatchedKey = static_cast<const char*>(nullptr);
}

bool NiTextKeyMatch::IsKeyMatch(const NiFixedString& kKey)
{
    if (kKey != m_kMatchKey)
        return false;
    SetLastMatchedKey(kKey);
    return true;
}
