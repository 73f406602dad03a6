// POSITION over the framework's lists kept as vectors (a document's views,
// a template's documents, the document manager's templates): the index plus
// one, so that null ends the list.
#pragma once

#include "platform/framework/FrameworkDefs.h"

#include <vector>

template <class T>
POSITION AfxFirstPosition(const std::vector<T> &list)
{
    return list.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

// The element at rPos (a default one when rPos is past the end), and rPos
// moved on to the next, or null after the last.
template <class T>
T AfxNextAtPosition(const std::vector<T> &list, POSITION &rPos)
{
    size_t index = static_cast<size_t>(reinterpret_cast<INT_PTR>(rPos)) - 1;
    if (!rPos || index >= list.size()) {
        rPos = nullptr;
        return T();
    }
    rPos = index + 1 < list.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(index + 2)) : nullptr;
    return list[index];
}
