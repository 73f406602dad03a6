// The wrappers that own one handle each (drawing objects, device contexts,
// menus, image lists): attaching, detaching, destroying and the temporary
// wrappers of FromHandle, the same for the four kinds.
#include "platform/framework/window/FrameworkWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One kind of wrapper, seen through plain handles.
struct Kind {
    const char *name;
    std::function<void *()> make;          // a fresh handle of this kind
    std::function<bool(void *)> alive;     // the handle still exists
    std::function<CObject *()> wrapper;    // a new, empty wrapper
    std::function<BOOL(CObject *, void *)> attach;
    std::function<void *(CObject *)> detach;
    std::function<BOOL(CObject *)> destroy; // DeleteObject, DeleteDC, DestroyMenu, DeleteImageList
    std::function<void *(CObject *)> held;
    std::function<CObject *(void *)> fromHandle;
    std::function<void(void *)> free;       // ends a handle no wrapper holds
};

// T is the wrapper class and H its handle type. The lambdas cast the void pointer back to H and
// the CObject back to T with no check at run time, so a Kind may only be given handles and
// wrappers of its own sort.
template <class T, class H>
Kind MakeKind(const char *name, std::function<H()> make, std::function<bool(H)> alive, BOOL (T::*destroy)(),
              H T::*member, BOOL(WINAPI *free)(H))
{
    Kind k;
    k.name = name;
    // Captured by value, since the parameters are gone by the time the returned Kind is used.
    k.make = [make] { return static_cast<void *>(make()); };
    k.alive = [alive](void *h) { return alive(static_cast<H>(h)); };
    k.wrapper = [] { return new T; };
    k.attach = [](CObject *p, void *h) { return static_cast<T *>(p)->Attach(static_cast<H>(h)); };
    k.detach = [](CObject *p) { return static_cast<void *>(static_cast<T *>(p)->Detach()); };
    k.destroy = [destroy](CObject *p) { return (static_cast<T *>(p)->*destroy)(); };
    k.held = [member](CObject *p) { return static_cast<void *>(static_cast<T *>(p)->*member); };
    k.fromHandle = [](void *h) { return static_cast<CObject *>(T::FromHandle(static_cast<H>(h))); };
    k.free = [free](void *h) { free(static_cast<H>(h)); };
    return k;
}

// Builds the table only; a handle comes into being when a test calls make. T and H are spelled out
// because a lambda cannot be deduced as a std::function. An entry added here goes through all the
// tests below.
std::vector<Kind> Kinds()
{
    return {
        MakeKind<CGdiObject, HGDIOBJ>(
            "pen", [] { return static_cast<HGDIOBJ>(::CreatePen(PS_SOLID, 1, RGB(1, 2, 3))); },
            [](HGDIOBJ h) { return ::GetObjectType(h) == OBJ_PEN; }, &CGdiObject::DeleteObject,
            &CGdiObject::m_hObject, ::DeleteObject),
        MakeKind<CDC, HDC>(
            "memory DC", [] { return ::CreateCompatibleDC(nullptr); },
            [](HDC h) { return ::GetObjectType(h) == OBJ_MEMDC; }, &CDC::DeleteDC, &CDC::m_hDC, ::DeleteDC),
        MakeKind<CMenu, HMENU>(
            "menu", [] { return ::CreatePopupMenu(); }, [](HMENU h) { return ::IsMenu(h) != FALSE; },
            &CMenu::DestroyMenu, &CMenu::m_hMenu, ::DestroyMenu),
        MakeKind<CImageList, HIMAGELIST>(
            "image list", [] { return ImageList_Create(16, 16, ILC_COLOR32, 1, 1); },
            [](HIMAGELIST h) {
                // GetObjectType does not cover image lists, so a size query stands in: the list
                // counts as alive if the call succeeds and gives back the width of 16 that make
                // asked for.
                int cx = 0, cy = 0;
                return ImageList_GetIconSize(h, &cx, &cy) && cx == 16;
            },
            &CImageList::DeleteImageList, &CImageList::m_hImageList, ImageList_Destroy),
    };
}

TEST(HandleHolder, AttachDestroysWhatWasHeldBefore)
{
    for (const Kind &k : Kinds()) {
        SCOPED_TRACE(k.name);
        // Both handles exist at the same time, so their values differ. Made one after the other's
        // end, the second could reuse the first's value and confuse the alive checks.
        void *first = k.make(), *second = k.make();
        ASSERT_TRUE(first && second && k.alive(first) && k.alive(second));
        std::unique_ptr<CObject> w(k.wrapper());
        EXPECT_TRUE(k.attach(w.get(), first));
        EXPECT_TRUE(k.attach(w.get(), second));
        EXPECT_FALSE(k.alive(first)) << "the first handle leaked";
        EXPECT_EQ(second, k.held(w.get()));
        // Nothing to attach keeps what is held; the held handle again changes nothing.
        EXPECT_FALSE(k.attach(w.get(), nullptr));
        // A wrapper that destroyed its old handle before comparing would end the very handle it is
        // given here; the alive check two lines down catches that.
        EXPECT_TRUE(k.attach(w.get(), second));
        EXPECT_EQ(second, k.held(w.get()));
        EXPECT_TRUE(k.alive(second));
        w.reset();
        EXPECT_FALSE(k.alive(second)) << "the wrapper's destructor leaked its handle";
    }
}

TEST(HandleHolder, DetachGivesTheHandleUpAndDestroyEndsIt)
{
    for (const Kind &k : Kinds()) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<CObject> w(k.wrapper());
        EXPECT_FALSE(k.destroy(w.get())) << "nothing held";
        void *h = k.make();
        ASSERT_TRUE(k.attach(w.get(), h));
        EXPECT_EQ(h, k.detach(w.get()));
        EXPECT_EQ(nullptr, k.held(w.get()));
        EXPECT_EQ(nullptr, k.detach(w.get()));
        w.reset();
        EXPECT_TRUE(k.alive(h)) << "a detached handle is the caller's";

        // The detached handle outlived its first wrapper, so a fresh one takes it over, and
        // destroying through that wrapper also cleans up for this round.
        w.reset(k.wrapper());
        ASSERT_TRUE(k.attach(w.get(), h));
        EXPECT_TRUE(k.destroy(w.get()));
        EXPECT_FALSE(k.alive(h));
        // The field must be cleared along with the handle, or the wrapper's destructor would try
        // to destroy the same value again at the end of the round.
        EXPECT_EQ(nullptr, k.held(w.get()));
    }
}

TEST(HandleHolder, FromHandleWrapsWithoutOwning)
{
    for (const Kind &k : Kinds()) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(nullptr, k.fromHandle(nullptr));
        void *h = k.make();
        // The framework owns this wrapper, so it stays out of a unique_ptr. After
        // AfxDeleteTempObjects the pointer dangles, and only h may still be used.
        CObject *temp = k.fromHandle(h);
        ASSERT_NE(nullptr, temp);
        EXPECT_EQ(temp, k.fromHandle(h)) << "one wrapper per handle until the next idle time";
        EXPECT_EQ(h, k.held(temp));
        AfxDeleteTempObjects();
        EXPECT_TRUE(k.alive(h)) << "the temporary wrapper destroyed a handle it does not own";
        k.free(h);
        EXPECT_FALSE(k.alive(h));
    }
}

} // namespace
