// A subtree that builds all its children in one block: Reserve allocates
// room for exactly the announced number of Tree and Leaf objects, and each
// CreateChild constructs the next one in place. The children belong to the
// block, so they are destroyed in place and never deleted one by one.
#pragma once

#include "engine/snapshot/NVTree.h"

#include "platform/framework/AfxException.h"

#include <cstdlib>
#include <new>

template <class Tree, class Leaf, class Base = CNVBTree>
class CTLAllocator : public Base {
public:
    explicit CTLAllocator(DWORD flags = NODE_SUBTREE) : Base(flags), m_pBlock(nullptr), m_bReserved(false) {}
    ~CTLAllocator() override
    {
        this->ClearChildren();
        std::free(m_pBlock);
    }

    BOOL Reserve(UINT nTrees, UINT nLeaves, CBlockCursor &cursor) override
    {
        cursor = CBlockCursor();
        if (m_bReserved)
            return FALSE;
        ULONGLONG bytes = static_cast<ULONGLONG>(nTrees) * kTreeSize + static_cast<ULONGLONG>(nLeaves) * kLeafSize;
        if (static_cast<ULONGLONG>(nTrees) + nLeaves > CNVTree::kMaxChildren)
            return FALSE;
        if (!Base::Reserve(nTrees, nLeaves, cursor))
            return FALSE;
        m_bReserved = true;
        cursor = CBlockCursor();
        if (bytes) {
            m_pBlock = std::malloc(static_cast<size_t>(bytes));
            if (!m_pBlock)
                AfxThrowMemoryException();
            cursor.pNext = static_cast<BYTE *>(m_pBlock);
            cursor.pEnd = cursor.pNext + bytes;
        }
        cursor.nTrees = nTrees;
        cursor.nLeaves = nLeaves;
        return TRUE;
    }

    CNNode *CreateChild(DWORD flags, CBlockCursor &cursor) override
    {
        const bool tree = (flags & NODE_SUBTREE) != 0;
        UINT &left = tree ? cursor.nTrees : cursor.nLeaves;
        const size_t size = tree ? kTreeSize : kLeafSize;
        if (!left || static_cast<size_t>(cursor.pEnd - cursor.pNext) < size)
            return nullptr;
        CNNode *child;
        if (tree)
            child = new (cursor.pNext) Tree(flags);
        else
            child = new (cursor.pNext) Leaf(flags);
        cursor.pNext += size;
        --left;
        this->AppendChild(child);
        return child;
    }

    void DeleteChild(CNNode *child) override { child->~CNNode(); }

private:
    static constexpr size_t kAlign = alignof(Tree) > alignof(Leaf) ? alignof(Tree) : alignof(Leaf);
    static constexpr size_t kTreeSize = (sizeof(Tree) + kAlign - 1) / kAlign * kAlign;
    static constexpr size_t kLeafSize = (sizeof(Leaf) + kAlign - 1) / kAlign * kAlign;

    void *m_pBlock;
    bool m_bReserved;
};
