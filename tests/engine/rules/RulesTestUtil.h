// Helpers of the rules tests: rule sets written to and read from bytes in
// memory, and rule-set files built byte by byte.
#pragma once

#include "engine/rules/GlobalRuleSet.h"
#include "engine/rules/PatternList.h"
#include "platform/framework/Framework.h"

#include "engine/archive/ArcArchive.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace rulestest {

// The bytes that store() writes through an archive.
inline std::string StoreBytes(const std::function<void(CArcArchive &)> &store)
{
    CMemFile file;
    {
        CArcArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    std::string bytes(file.GetLength(), '\0');
    file.SeekToBegin();
    file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

// Runs load() over an archive of the bytes.
inline void LoadBytes(const std::string &bytes, const std::function<void(CArcArchive &)> &load)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArcArchive ar(&file, CArchive::load);
    load(ar);
    ar.Close();
}

// A string in the archives' form (short strings only).
inline std::string S(const std::string &s)
{
    return std::string(1, static_cast<char>(s.size())) + s;
}

inline std::string B(int b)
{
    return std::string(1, static_cast<char>(b));
}

// A pattern list of the patterns, in order.
inline CPatternList List(std::initializer_list<const char *> patterns)
{
    CPatternList list;
    for (const char *p : patterns)
        list.Add(p);
    return list;
}

} // namespace rulestest
