#pragma once
// The walk over the tribe-gender sections of a table: "Pam", "Human" and "Turga" under the
// root, "Male" and "Female" under each, giving the index tribe x 2 + gender (0..5).
#include <cstdint>
#include <cstring>
#include <tinyxml.h>

// The tribe (0 Pam, 1 Human, 2 Turga) of a root child's name, or -1.
inline int32_t TribeOfElement(const char* name)
{
    static const char* const tribes[3] = {"Pam", "Human", "Turga"};
    for (int32_t t = 0; t < 3; ++t)
        if (name && std::strcmp(name, tribes[t]) == 0)
            return t;
    return -1;
}

// The gender (0 Male, 1 Female) of a tribe child's name, or -1.
inline int32_t GenderOfElement(const char* name)
{
    if (name && std::strcmp(name, "Male") == 0)
        return 0;
    if (name && std::strcmp(name, "Female") == 0)
        return 1;
    return -1;
}

// Calls visit(element, tribeGender) for every "Male" and "Female" child of one tribe element.
template <typename Visit>
void VisitTribeGenders(const TiXmlElement* tribeElement, int32_t tribe, Visit visit)
{
    for (const TiXmlElement* g = tribeElement->FirstChildElement(); g; g = g->NextSiblingElement())
    {
        const int32_t gender = GenderOfElement(g->Value());
        if (gender >= 0)
            visit(g, tribe * 2 + gender);
    }
}

// Calls visit(element, tribeGender) for every tribe-gender element under the root; other
// children of the root and of the tribes are left alone.
template <typename Visit>
void ForEachTribeGender(const TiXmlElement* root, Visit visit)
{
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const int32_t tribe = TribeOfElement(child->Value());
        if (tribe >= 0)
            VisitTribeGenders(child, tribe, visit);
    }
}

// Calls visit(element, tribeGender) for every element child of every tribe element; the
// index is -1 for a child that is neither "Male" nor "Female" (the table decides whether to
// report it; it must not place it).
template <typename Visit>
void ForEachTribeGenderElement(const TiXmlElement* root, Visit visit)
{
    for (const TiXmlElement* tribe = root ? root->FirstChildElement() : nullptr; tribe;
         tribe = tribe->NextSiblingElement())
    {
        const int32_t tribeIndex = TribeOfElement(tribe->Value());
        if (tribeIndex < 0)
            continue;
        for (const TiXmlElement* g = tribe->FirstChildElement(); g; g = g->NextSiblingElement())
        {
            const int32_t gender = GenderOfElement(g->Value());
            visit(g, gender < 0 ? -1 : tribeIndex * 2 + gender);
        }
    }
}
