// What the fill, unload and undo need of the application: where they keep
// their logs (the journals of the last fill, unload and undo, the rule-set
// composition of the last fill, the ring of undo vans), the start-up
// manager that an unload registers to start with Windows, and the restart
// of Windows. The application sets it at start-up; tests set their own.
#pragma once

#include "platform/framework/Framework.h"

class CFileNameRing;

struct CTaskEnvironment {
    // The program's "Logs" folder, with or without a final "\".
    CString strLogsFolder;
    // The journal list files' extension (".qdj").
    CString strJournalExtension;
    // The undo vans (numbered files of the logs folder); not owned.
    CFileNameRing *pUndoRing = nullptr;
    // The full path of the start-up manager's program.
    CString strStartupManagerExe;
    // Ends the Windows session with the flags (EWX_REBOOT); nonzero on
    // success. Null: nothing is restarted.
    BOOL (*pfnRestart)(UINT uFlags) = nullptr;

    // A file of the logs folder: name and extension.
    CString LogPath(LPCSTR lpszName, LPCSTR lpszExtension = "") const;
};

const CTaskEnvironment &GetTaskEnvironment();
// Returns the previous one.
CTaskEnvironment SetTaskEnvironment(const CTaskEnvironment &environment);
