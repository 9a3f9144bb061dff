#pragma once
// The walk over the tribe-gender sections of a table file: root > "Pam", "Human", "Turga" >
// "Male", "Female". The index is tribe x 2 + gender (Pam 0, Human 1, Turga 2; Male 0,
// Female 1). Other children of the root are left to the table.
#include <cstdint>
#include <cstring>
#include <tinyxml.h>

// The tribe of a root child's name, or -1.
inline int32_t GetTribeIndex(const char* name)
{
    static const char* const tribes[3] = {"Pam", "Human", "Turga"};
    for (int32_t t = 0; t < 3; ++t)
        if (std::strcmp(name, tribes[t]) == 0)
            return t;
    return -1;
}

// The gender of a tribe child's name, or -1.
inline int32_t GetGenderIndex(const char* name)
{
    if (std::strcmp(name, "Male") == 0)
        return 0;
    if (std::strcmp(name, "Female") == 0)
        return 1;
    return -1;
}

// Calls visit(element, index) for every element child of every tribe
// element; index is -1 for a child that is neither "Male" nor "Female" (the table decides
// whether to report it; it must not place it).
template <typename Visit>
void ForEachTribeGenderElement(const TiXmlElement* root, Visit visit)
{
    for (const TiXmlElement* tribe = root ? root->FirstChildElement() : nullptr; tribe;
         tribe = tribe->NextSiblingElement())
    {
        const int32_t tribeIndex = GetTribeIndex(tribe->Value());
        if (tribeIndex < 0)
            continue;
        for (const TiXmlElement* g = tribe->FirstChildElement(); g; g = g->NextSiblingElement())
        {
            const int32_t gender = GetGenderIndex(g->Value());
            visit(g, gender < 0 ? -1 : tribeIndex * 2 + gender);
        }
    }
}
