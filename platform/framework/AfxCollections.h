// The framework's arrays, thin over std::vector: CStringArray, CPtrArray
// (untyped pointers, not owned) and CObArray (CObject pointers, not owned).
#pragma once

#include "platform/framework/AfxObject.h"
#include "platform/framework/AfxString.h"

#include <vector>

// TYPE is what is stored and ARG_TYPE what callers pass in: CStringArray holds CString but takes
// LPCSTR. Growing may move the elements, so references, GetData pointers and iterators must not be
// kept across it.
template <class TYPE, class ARG_TYPE>
class CArrayImpl : public CObject {
public:
    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    // Gives -1 for an empty array, so a loop up to and including it runs zero times.
    int GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_data.empty(); }
    // Zero or a negative size empties the array, and nGrowBy has no effect. Added elements are
    // null pointers or empty strings.
    void SetSize(int nNewSize, int nGrowBy = -1) { m_data.resize(nNewSize > 0 ? static_cast<size_t>(nNewSize) : 0); }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    TYPE GetAt(int nIndex) const { return m_data[Index(nIndex)]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_data[Index(nIndex)] = newElement; }
    TYPE &ElementAt(int nIndex) { return m_data[Index(nIndex)]; }
    const TYPE &operator[](int nIndex) const { return m_data[Index(nIndex)]; }
    TYPE &operator[](int nIndex) { return m_data[Index(nIndex)]; }
    const TYPE *GetData() const { return m_data.data(); }
    TYPE *GetData() { return m_data.data(); }

    // Grows the array as needed.
    void SetAtGrow(int nIndex, ARG_TYPE newElement)
    {
        // Setting index 5 in an array of 2 makes the size 6, with elements 2 to 4 null or empty.
        if (nIndex >= GetSize())
            SetSize(nIndex + 1);
        m_data[Index(nIndex)] = newElement;
    }
    // Returns the new element's index.
    int Add(ARG_TYPE newElement)
    {
        m_data.push_back(newElement);
        return GetSize() - 1;
    }
    int Append(const CArrayImpl &src)
    {
        int first = GetSize();
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return first;
    }
    void Copy(const CArrayImpl &src)
    {
        if (&src != this)
            m_data = src.m_data;
    }
    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1)
    {
        // Inserting past the end pads first: index 5 in an array of 3 adds elements 3 and 4, then
        // places nCount copies from 5 on.
        if (nIndex > GetSize())
            SetSize(nIndex);
        m_data.insert(m_data.begin() + nIndex, static_cast<size_t>(nCount), newElement);
    }
    void RemoveAt(int nIndex, int nCount = 1)
    {
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

    typename std::vector<TYPE>::iterator begin() { return m_data.begin(); }
    typename std::vector<TYPE>::iterator end() { return m_data.end(); }
    typename std::vector<TYPE>::const_iterator begin() const { return m_data.begin(); }
    typename std::vector<TYPE>::const_iterator end() const { return m_data.end(); }

protected:
    // Does no range check; callers keep nIndex from 0 to GetSize() - 1.
    static size_t Index(int nIndex) { return static_cast<size_t>(nIndex); }
    std::vector<TYPE> m_data;
};

class CStringArray : public CArrayImpl<CString, LPCSTR> {
    DECLARE_DYNAMIC(CStringArray)
public:
    CStringArray() = default;
    // Default-constructs the base and copies just the elements, so CObject itself is never copied.
    CStringArray(const CStringArray &src) : CArrayImpl() { Copy(src); }
    CStringArray &operator=(const CStringArray &src)
    {
        Copy(src);
        return *this;
    }
};

class CPtrArray : public CArrayImpl<void *, void *> {
    DECLARE_DYNAMIC(CPtrArray)
};

class CObArray : public CArrayImpl<CObject *, CObject *> {
    DECLARE_DYNAMIC(CObArray)
};
