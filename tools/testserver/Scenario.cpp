/*
 * Turns the text of a scenario file into a list of steps, one line at a time. LoadScenario counts
 * the lines from 1 and hands each to ParseScenarioLine, which cuts the comment off, splits trigger
 * from builder at the first colon and leaves the rest to ScenarioFields. The first bad line ends
 * the load. Field values stay text here, so a missing or malformed value shows only when
 * BuildScenarioPacket runs.
 */
#include "Scenario.h"

#include <cctype>
#include <fstream>

namespace
{

// Text of nothing but white space gives an empty string, as begin meets end. The casts matter
// because isspace is undefined for a negative char.
std::string ScenarioTrim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

bool ScenarioNumber(const std::string& text, uint32_t& value)
{
    // Nine digits at most, so 999999999 is the largest value: it fits 32 bits and stoul cannot
    // overflow. A sign is refused as a non-digit.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (!isdigit(static_cast<unsigned char>(c)))
            return false;
    value = static_cast<uint32_t>(std::stoul(text));
    return true;
}

// name=value pairs; a value may be "quoted" to hold spaces.
bool ScenarioFields(const std::string& text, std::map<std::string, std::string>& fields, std::string& error)
{
    size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size())
            break;
        const size_t equals = text.find('=', i);
        if (equals == std::string::npos)
        {
            error = "a field without '=': " + text.substr(i);
            return false;
        }
        const std::string name = text.substr(i, equals - i);
        // The name is all the text up to the '=', so in "local leader=2" the stray word makes the
        // name "local leader", which is refused.
        if (name.empty() || name.find(' ') != std::string::npos)
        {
            error = "a field without a name";
            return false;
        }
        i = equals + 1;
        std::string value;
        if (i < text.size() && text[i] == '"')
        {
            // There is no escape: the value ends at the next double quote.
            const size_t close = text.find('"', i + 1);
            if (close == std::string::npos)
            {
                error = "an unterminated quoted value of " + name;
                return false;
            }
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        }
        else
        {
            const size_t end = text.find_first_of(" \t", i);
            value = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? text.size() : end;
        }
        // A name given twice keeps its last value.
        fields[name] = value;
    }
    return true;
}

} // namespace

bool ParseScenarioLine(const std::string& raw, int number, SScenarioStep& step, bool& empty, std::string& error)
{
    std::string line = raw;
    // A '#' outside quotes starts a comment.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i)
    {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == '#' && !quoted)
        {
            line.resize(i);
            break;
        }
    }
    line = ScenarioTrim(line);
    empty = line.empty();
    // An empty or comment line succeeds with step untouched, so the caller must look at empty
    // before using it.
    if (empty)
        return true;
    step = SScenarioStep();
    step.line = number;
    // The first colon ends the trigger; later ones, as in members="1:Hero:player", stay in the
    // fields.
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
    {
        error = "no ':' after the trigger";
        return false;
    }
    const std::string trigger = ScenarioTrim(line.substr(0, colon));
    if (trigger.compare(0, 3, "on ") == 0)
        step.timed = false;
    else if (trigger.compare(0, 3, "at ") == 0)
        step.timed = true;
    else
    {
        error = "a trigger is \"on PACKET\" or \"at MILLISECONDS\"";
        return false;
    }
    // A packet id must fit 16 bits; a time may use the whole range of ScenarioNumber.
    if (!ScenarioNumber(ScenarioTrim(trigger.substr(3)), step.trigger) || (!step.timed && step.trigger > 0xFFFF))
    {
        error = "a bad trigger number";
        return false;
    }
    const std::string rest = ScenarioTrim(line.substr(colon + 1));
    const size_t space = rest.find_first_of(" \t");
    step.builder = rest.substr(0, space);
    if (!IsScenarioBuilder(step.builder))
    {
        error = "no builder \"" + step.builder + "\"";
        return false;
    }
    return space == std::string::npos || ScenarioFields(rest.substr(space), step.fields, error);
}

bool LoadScenario(const std::string& path, std::vector<SScenarioStep>& steps, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        ++number;
        SScenarioStep step;
        bool empty = false;
        std::string reason;
        if (!ParseScenarioLine(line, number, step, empty, reason))
        {
            error = path + ":" + std::to_string(number) + ": " + reason;
            return false;
        }
        // Steps are appended in file order, and after a failure those before the bad line remain
        // in the list.
        if (!empty)
            steps.push_back(step);
    }
    return true;
}
