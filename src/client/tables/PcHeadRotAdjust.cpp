/*
 * Loads one angle per tribe-gender from an XML table, converts it from degrees to radians once,
 * and returns it by index.
 */
#include "client/tables/PcHeadRotAdjust.h"

#include "client/tables/TableUtil.h"
#include "client/tables/TribeGenderWalk.h"

void CPcHeadRotAdjust::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\pcHeadRotAdjust.xml"))
        return;
    ForEachTribeGenderElement(document.RootElement(), [this](const TiXmlElement* pElem, int32_t index) {
        KASSERT(pElem->Value() == std::string("Male") || pElem->Value() == std::string("Female"));
        // The walk can hand over a negative index, which has no place in the array.
        if (index < 0)
            return;
        float runForward = 0.0f; // degrees
        TABLE_REQUIRED("szrunForward", ReadXmlFloat(pElem, "runForward", runForward));
        // For example, 90 degrees is stored as about 1.5708.
        m_runForward[index] = runForward * 3.1415927f / 180.0f;
    });
}

float CPcHeadRotAdjust::Get(int32_t tribeGenderType) const
{
    const bool ok = tribeGenderType >= 0 && tribeGenderType < SPcShape::TGT_SIZE;
    KASSERT_AS(ok, "tribeGenderType>=0 && tribeGenderType<SPcShape::TGT_SIZE");
    // The range test comes first, so a bad index never reaches the array.
    return ok ? m_runForward[tribeGenderType] : 0.0f;
}
