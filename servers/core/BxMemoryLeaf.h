// The in-memory leaf of the registry and INI servers: the data lives in a
// growable global memory block and goes back to the store on Commit and,
// when still changed, on the final release. A back end derives from it,
// keeps its own record (GetRecord; its size is the leaf's recorded size)
// and writes back in WriteBack.
#pragma once

#include <vector>

#include "platform/comkit/KitUnknown.h"
#include "servers/core/BxChildItem.h"

class CBxMemoryLeaf : public CKitObject<IStream, IBxLeaf> {
public:
    CBxMemoryLeaf();
    ~CBxMemoryLeaf() override;

    // ISequentialStream / IStream
    STDMETHODIMP Read(void *buffer, ULONG count, ULONG *read) override;
    STDMETHODIMP Write(const void *buffer, ULONG count, ULONG *written) override;
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER *newPosition) override;
    STDMETHODIMP SetSize(ULARGE_INTEGER size) override;
    STDMETHODIMP CopyTo(IStream *target, ULARGE_INTEGER cb, ULARGE_INTEGER *read, ULARGE_INTEGER *written) override;
    STDMETHODIMP Commit(DWORD flags) override;
    STDMETHODIMP Revert() override;
    STDMETHODIMP LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD lockType) override;
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD lockType) override;
    STDMETHODIMP Stat(STATSTG *stat, DWORD grfStatFlag) override;
    STDMETHODIMP Clone(IStream **out) override;

    // IBxLeaf
    STDMETHODIMP Info(BXTREEINFO *info, DWORD grfStatFlag) override;

protected:
    void *FindInterface(REFIID iid) override;
    void FinalRelease() override;

    // ---- what a back end supplies ----
    virtual CBxChildItem &GetRecord() = 0;
    // Stores the data; runs only when changed. Clears m_changed when the
    // store's rules say so (ClearChanged).
    virtual HRESULT WriteBack() = 0;
    // A leaf that holds no data and takes none (an INI list entry): Write
    // refuses, and only position and size 0 are accepted.
    virtual BOOL IsDataless() const { return FALSE; }

    // ---- helpers for the back end ----
    BOOL HasBytes() const { return m_bytes != nullptr; }
    // Puts the value's data into the leaf and records its size;
    // STG_E_INSUFFICIENTMEMORY when fewer bytes could be stored.
    HRESULT FillData(const void *data, DWORD size);
    // The leaf's data, recorded size bytes.
    HRESULT ReadData(std::vector<BYTE> *data);
    void SetChanged() { m_changed = TRUE; }
    void ClearChanged() { m_changed = FALSE; }
    BOOL IsChanged() const { return m_changed; }

    DWORD m_mode;

private:
    HRESULT GrowTo(ULONGLONG size);

    DWORD m_position;
    ILockBytes *m_bytes;
    BOOL m_changed;
};
