/*
 * Declares a reference-counted predicate whose match test also records its result, so a caller can
 * test first and then ask for the key.
 */
#pragma once

#include "engine/main/NiFixedString.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

NiSmartPointer(NiTextKeyMatch);

// Predicate that finds a named text key and remembers the key it matched.
class NiTextKeyMatch : public NiRefObject
{
public:
    explicit NiTextKeyMatch(const NiFixedString& kMatchKey);
    ~NiTextKeyMatch() override;

    // An override with another rule has to call SetLastMatchedKey itself on a match.
    virtual bool IsKeyMatch(const NiFixedString& kKey);

    void SetLastMatchedKey(const NiFixedString& kKey) { m_kLastMatchedKey = kKey; }
    const NiFixedString& GetLastMatchedKey() const { return m_kLastMatchedKey; }
    const NiFixedString& GetMatchKey() const { return m_kMatchKey; }

protected:
    NiFixedString m_kLastMatchedKey;
    NiFixedString m_kMatchKey;
};
