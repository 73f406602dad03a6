// CRunKeySource: the Run or RunServices key of the machine or of the user.
// Each string value there is a start-up entry; disabling deletes the value
// and enabling writes it back from the record.
#pragma once

#include "orbelin/StartupSource.h"

class CRunKeySource : public CStartupSource {
public:
    // Opens (never creates) Software\Microsoft\Windows\CurrentVersion\<key name>.
    CRunKeySource(UINT displayNameId, HKEY root, LPCSTR keyName);
    ~CRunKeySource() override;

    BOOL RunItem(CStartupItem *item) override;
    void EnumerateLive() override;
    BOOL RemoveFromLive(CStartupItem *item) override;
    BOOL RestoreToLive(CStartupItem *item) override;
    // The file the command runs, and its FileDescription when the
    // description is not known.
    void Resolve(CStartupItem *item) override;

    BOOL IsLiveKeyOpen() const { return m_liveKey.IsOpen(); }

private:
    CRegKeyPath m_liveKey;
};
