// ExecutableSearchList: the folders a bare program name is looked for in,
// each with its trailing backslash and each once (ignoring case): the
// system folder, the Windows folder's SYSTEM, the Windows folder, then the
// PATH's entries in order (a PATH of 260 characters or more is not used).
#pragma once

#include <vector>

#include "platform/framework/Framework.h"

class ExecutableSearchList {
public:
    ExecutableSearchList();

    // Reads the folders from the system and the environment again.
    void Build();
    size_t GetCount() const { return m_folders.size(); }
    const CString &GetFolder(size_t index) const { return m_folders[index]; }

    // The program's list, built at its first use.
    static const ExecutableSearchList &ForProgram();

private:
    void Add(CString folder);

    std::vector<CString> m_folders;
};
