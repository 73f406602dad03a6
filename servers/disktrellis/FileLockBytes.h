// One open file as byte array: reads and writes at 64-bit offsets, and at
// the last release sets the times a received block gave and closes the file.
#pragma once

#include "platform/comkit/KitUnknown.h"
#include "servers/disktrellis/DiskChildItem.h"

// A structured-storage mode word as the file system's terms.
struct DiskFileMode {
    DWORD access;
    DWORD share;
    DWORD disposition;
    BOOL deleteOnRelease;
};

// STG_E_INVALIDFLAG or STG_E_INVALIDFUNCTION for a mode the server cannot
// honour.
HRESULT TranslateMode(DWORD grfMode, DiskFileMode *mode);

class CFileLockBytes : public CKitObject<ILockBytes> {
public:
    CFileLockBytes() {}
    ~CFileLockBytes() override;

    HRESULT Open(const CDualString &path, const CDualString &name, DWORD grfMode);
    HRESULT Create(const CDualString &path, const CDualString &name, DWORD grfMode, const BYTE *props);
    CDiskChildItem &Record() { return m_record; }

    STDMETHODIMP ReadAt(ULARGE_INTEGER offset, void *buffer, ULONG count, ULONG *read) override;
    STDMETHODIMP WriteAt(ULARGE_INTEGER offset, const void *buffer, ULONG count, ULONG *written) override;
    STDMETHODIMP Flush() override;
    STDMETHODIMP SetSize(ULARGE_INTEGER size) override;
    STDMETHODIMP LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD lockType) override;
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD lockType) override;
    STDMETHODIMP Stat(STATSTG *stat, DWORD grfStatFlag) override;

protected:
    void *FindInterface(REFIID iid) override;
    void FinalRelease() override;

private:
    BOOL MoveTo(ULONGLONG offset);

    CDiskChildItem m_record;
    DWORD m_mode = 0;
    HANDLE m_file = INVALID_HANDLE_VALUE;
};
