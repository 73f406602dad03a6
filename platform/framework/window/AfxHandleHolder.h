// How a wrapper owns its one handle: the drawing objects (CGdiObject), the
// device contexts (CDC), the menus (CMenu) and the image lists (CImageList)
// all hold theirs this one way. Attach takes a handle and destroys the one
// held before (attaching the held handle again changes nothing), Detach gives
// the handle up, Destroy ends it, and FromHandle makes a temporary wrapper,
// which owns nothing, of a handle that no wrapper of this thread holds yet.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxTempMap.h"

// Owner is the wrapper class, H its handle type, Handle the member that
// holds the handle and Destroy the system call that ends one.
template <class Owner, class H, H Owner::*Handle, BOOL(WINAPI *Destroy)(H)>
class AfxHandleHolder {
public:
    static BOOL Attach(Owner &owner, H h)
    {
        if (!h)
            return FALSE;
        if (owner.*Handle != h)
            DestroyHandle(owner);
        owner.*Handle = h;
        return TRUE;
    }

    static H Detach(Owner &owner)
    {
        H h = owner.*Handle;
        owner.*Handle = nullptr;
        return h;
    }

    // FALSE when nothing was held or the system refused.
    static BOOL DestroyHandle(Owner &owner)
    {
        H h = Detach(owner);
        return h ? Destroy(h) : FALSE;
    }

    static Owner *FromHandle(H h)
    {
        if (!h)
            return nullptr;
        return TempMap().Get(h, [](H handle) {
            auto *p = new Owner;
            p->*Handle = handle;
            return p;
        });
    }

private:
    static AfxTempMap<H, Owner> &TempMap()
    {
        // Never destroyed: thread-exit destructors would run in an unknown order.
        static thread_local AfxTempMap<H, Owner> *map = new AfxTempMap<H, Owner>;
        return *map;
    }
};
