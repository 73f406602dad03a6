// Temporary wrapper objects: FromHandle of a handle that no object owns
// makes a wrapper that lives until the thread next idles. One map per kind
// of handle, per thread.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/FrameworkDefs.h"

#include <unordered_map>

class AfxTempMapBase {
public:
    AfxTempMapBase();
    virtual ~AfxTempMapBase();
    virtual void DeleteTemp() = 0;
    // Deletes the temporary objects of every map of this thread.
    static void DeleteAll();

    AfxTempMapBase *m_pNext;
};

template <class H, class T>
class AfxTempMap : public AfxTempMapBase {
public:
    // The wrapper of h, made (with makeWrapper) on first use.
    template <class F>
    T *Get(H h, F makeWrapper)
    {
        auto it = m_map.find(h);
        if (it != m_map.end())
            return it->second;
        T *p = makeWrapper(h);
        m_map[h] = p;
        return p;
    }
    void DeleteTemp() override
    {
        // Detach first: the wrappers own nothing.
        std::unordered_map<H, T *> map;
        map.swap(m_map);
        for (auto &e : map) {
            e.second->Detach();
            delete e.second;
        }
    }
    void Remove(H h) { m_map.erase(h); }

private:
    std::unordered_map<H, T *> m_map;
};
