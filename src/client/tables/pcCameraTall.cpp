/*
 * Reads camera heights from an XML table into one record per tribe-gender index, then answers
 * lookups by that index. Load sizes the list first and fills it through the shared tribe-gender
 * walk, so a combination the file lacks stays in the list with all heights zero.
 */
#include "client/tables/pcCameraTall.h"

#include "client/tables/PcShape.h"
#include "client/tables/TableUtil.h"
#include "client/tables/TribeGenderWalk.h"

void pcCameraTall::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\pcCameraTall.xml"))
        return;
    m_records.assign(size_t(SPcShape::TGT_SIZE), STallInfo());
    ForEachTribeGenderElement(document.RootElement(), [this](const TiXmlElement* pElem, int32_t tribeGenderType) {
        KASSERT(pElem->Value() == std::string("Male") || pElem->Value() == std::string("Female"));
        // A child with another name arrives as -1; it is reported above and must not be used as an
        // index.
        if (tribeGenderType < 0)
            return;
        float defaultTall = 13.5f, sitDec = -8.0f, eyeAdd = 2.4f;
        TABLE_REQUIRED("szdefault", ReadXmlFloat(pElem, "default", defaultTall));
        TABLE_REQUIRED("szsitDec", ReadXmlFloat(pElem, "sitDec", sitDec));
        TABLE_REQUIRED("szeyeAdd", ReadXmlFloat(pElem, "eyeAdd", eyeAdd));
        const bool indexOk = tribeGenderType < int32_t(m_records.size());
        KASSERT_AS(indexOk, "tribeGenderType>=0 && tribeGenderType<int(m_tallInfoes.size())");
        if (!indexOk)
            return;
        STallInfo& info = m_records[size_t(tribeGenderType)];
        info.defaultTall = defaultTall;
        info.sitDec = sitDec;
        info.eyeAdd = eyeAdd;
        // A "RideTall" without "tall" takes the height of the one before it.
        float tall = 22.0f;
        // Counts accepted "RideTall" elements only, so other children take no slot and a fifth
        // height is ignored. Heights 30, none, 25 fill the slots with 30, 30, 25 and leave the
        // fourth as it was.
        int32_t ride = 0;
        for (const TiXmlNode* child = pElem->FirstChild(); child && ride < maxRide; child = child->NextSibling())
        {
            const TiXmlElement* rideElem = child->ToElement();
            KASSERT_AS(rideElem, "pElem");
            if (!rideElem || rideElem->Value() != std::string("RideTall"))
                continue;
            TABLE_REQUIRED("sztall", ReadXmlFloat(rideElem, "tall", tall));
            info.rideTall[ride++] = tall;
        }
    });
}

const STallInfo* pcCameraTall::GetTallInfo(int32_t tribeGenderType) const
{
    const bool ok = tribeGenderType >= 0 && tribeGenderType < int32_t(m_records.size());
    KASSERT_AS(ok, "tribeGenderType>=0 && tribeGenderType<int(m_tallInfoes.size())");
    // The pointer leads into the record list, which the next successful Load refills, so fetch it
    // again after one.
    return ok ? &m_records[size_t(tribeGenderType)] : nullptr;
}
