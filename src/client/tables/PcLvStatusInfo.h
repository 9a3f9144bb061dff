#pragma once
// The experience per level "xmls\PcStatus.xml": entry k of each kind belongs to level k + 1
// (the (k + 1)-th "Exp" element); kinds 0 "exp", 1 "lifeExp", 2 "combatExp".
#include <cstddef>
#include <cstdint>
#include <vector>

class CPcLvStatusInfo
{
public:
    static constexpr int32_t LV_EXP_SIZE = 3;
    static constexpr int32_t LV_SIZE = 99;

    void Load();
    // Level 0 gives 0 at once. A kind outside 0..2 or a level without an entry gives 0 after
    // its report; a level of 99 or more is reported and still answered when the file has it.
    int32_t GetExp(int32_t level, int32_t levelType) const;
    size_t GetCount() const { return m_exps[0].size(); }

private:
    std::vector<int32_t> m_exps[LV_EXP_SIZE];
};
