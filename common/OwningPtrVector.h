// OwningPtrVector: a vector of object pointers that owns its elements.
// Destroying it (or Clear) deletes every element through its virtual
// destructor, then frees the storage.
#pragma once

#include <stddef.h>

#include <utility>
#include <vector>

template <class T>
class OwningPtrVector {
public:
    typedef typename std::vector<T *>::iterator iterator;
    typedef typename std::vector<T *>::const_iterator const_iterator;

    OwningPtrVector() = default;
    ~OwningPtrVector() { Clear(); }
    OwningPtrVector(const OwningPtrVector &) = delete;
    OwningPtrVector &operator=(const OwningPtrVector &) = delete;
    OwningPtrVector(OwningPtrVector &&other) noexcept : m_items(std::move(other.m_items)) {}
    OwningPtrVector &operator=(OwningPtrVector &&other) noexcept
    {
        if (this != &other) {
            Clear();
            m_items = std::move(other.m_items);
        }
        return *this;
    }

    // Takes ownership of p.
    void push_back(T *p) { m_items.push_back(p); }
    void Add(T *p) { m_items.push_back(p); }
    void Insert(size_t index, T *p) { m_items.insert(m_items.begin() + static_cast<ptrdiff_t>(index), p); }

    // Deletes the element and removes it.
    void Delete(size_t index)
    {
        T *p = m_items[index];
        m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(index));
        delete p;
    }
    // Removes the element without deleting it; the caller owns it.
    T *Release(size_t index)
    {
        T *p = m_items[index];
        m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(index));
        return p;
    }
    // Puts p in the element's place; the caller owns the element taken out.
    T *Replace(size_t index, T *p)
    {
        T *old = m_items[index];
        m_items[index] = p;
        return old;
    }
    // Deletes every element (in order) and frees the storage.
    void Clear()
    {
        std::vector<T *> items;
        items.swap(m_items);
        for (T *p : items)
            delete p;
    }

    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    int GetSize() const { return static_cast<int>(m_items.size()); }
    T *operator[](size_t index) const { return m_items[index]; }
    T *at(size_t index) const { return m_items.at(index); }
    T *back() const { return m_items.back(); }
    void reserve(size_t n) { m_items.reserve(n); }
    void shrink_to_fit() { m_items.shrink_to_fit(); }

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    std::vector<T *> m_items;
};
