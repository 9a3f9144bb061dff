// What the world's services delivered to the objects of a test, one line per message as
// "receiver<sender message arguments" (records in braces), with the names the test gave them.
#pragma once

#include <map>
#include <string>
#include <vector>

class CEntity;

struct SDeliveryLog
{
    std::map<const CEntity*, std::string> names;
    std::vector<std::string> lines;
    std::string NameOf(const CEntity* entity) const
    {
        if (!entity)
            return "-";
        const auto it = names.find(entity);
        return it == names.end() ? "?" : it->second;
    }
};
