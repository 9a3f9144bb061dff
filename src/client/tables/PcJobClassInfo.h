#pragma once
// The job classes "xmls\PcJobClassInfo.xml": life jobs (kind 0), combat jobs (kind 1) and
// tribe classes (kind 2) by type id, with names, images, description, gauge type, job cool
// time and base skills.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SJobClassInfo
{
    std::string typeName;
    std::string pcInfoImageName;
    std::string statusImageName;
    std::string exp; // the description
    int32_t gageType = 0;
    int32_t jobCoolTime = 0;
    int32_t baseSkill1 = 0;
    int32_t baseSkill2 = -1;
};

class CPcJobClassInfo
{
public:
    enum
    {
        JOB_LIFE = 0,
        JOB_COMBAT = 1,
        JOB_TRIBE = 2,
        JOB_KIND_SIZE = 3
    };

    void Load();
    // Null (no report) when the kind or the type id is not held.
    const SJobClassInfo* GetJobClass(int32_t kind, int32_t typeId) const;
    // 0 (no report) when the kind or the type id is not held.
    int32_t GetGageType(int32_t kind, int32_t typeId) const;
    size_t GetCount(int32_t kind) const;

private:
    std::vector<std::pair<int32_t, SJobClassInfo>> m_jobs[JOB_KIND_SIZE];
};
