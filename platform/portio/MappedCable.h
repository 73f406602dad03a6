// A cable whose wires live in a file that both computers map (two Wine
// prefixes can share one file-backed mapping). The file is made when it is
// missing and holds a mark and the wires; a file of any other kind is
// refused and never changed.
#pragma once

#include "platform/portio/CableWires.h"

class CMappedCable {
public:
    enum { FileSize = 4096 };

    CMappedCable();
    ~CMappedCable();
    CMappedCable(const CMappedCable &) = delete;
    CMappedCable &operator=(const CMappedCable &) = delete;

    // FALSE when the file cannot be made or mapped, or is no cable file.
    BOOL Open(LPCSTR lpszPath);
    void Close();
    BOOL IsOpen() const { return m_pView != nullptr; }
    CableWires *GetWires() const;

private:
    HANDLE m_hFile;
    HANDLE m_hMapping;
    void *m_pView;
};
