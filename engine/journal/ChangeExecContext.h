// CChangeExecContext: one run over moving journals (a fill writing a van,
// an unload or undo reading one, an INI merge): the archives it reads and
// writes, the one transfer buffer every item's data moves through, the
// counts of items that succeeded and failed, what special copies noticed,
// and the stop code that ends the run.
//
// The fill and unload tasks embed one. A run goes:
//
//     ctx.AllocateBuffer();      // before, by the task
//     ctx.Reset();
//     ctx.SetVanOutput(&ar);     // fill; SetInput (+ SetUndoOutput) for an unload
//     ... each journal node's WriteToVan / ExecuteFromVan, while ctx.IsRunning()
//     ctx.FreeBuffer();          // after
#pragma once

#include <windows.h>

class CArcArchive;
class CNNode;

class CChangeExecContext {
public:
    enum {
        kBufferSize = 61440,
        // Half the buffer: the most a converted name takes in a van.
        kNameRoom = kBufferSize / 2,
        // Values at most this long are path-converted; longer ones travel as they are.
        kConvertLimit = kBufferSize / 3,
        // A property block of a tree server is a few dozen bytes; a van that
        // claims more is damaged.
        kMaxPropertyBlock = 4096,
        // Subtrees nest at most this deep in a van (the registry allows 512
        // levels); reading recurses once per level.
        kMaxDepth = 1024,
    };
    enum {
        stopNone = 0,
        stopTransfer = 1,   // a transfer to or from a tree server failed
        stopInput = 2,      // no input, a damaged record, or a value that cannot be converted
        stopEndOfInput = 3, // the input ended early
        stopUser = 4,       // the user stopped the run
    };

    CChangeExecContext();
    ~CChangeExecContext();
    CChangeExecContext(const CChangeExecContext &) = delete;
    CChangeExecContext &operator=(const CChangeExecContext &) = delete;

    // Counts, flags and the stop code back to 0 (archives and buffer stay).
    void Reset();
    // The 61440-byte transfer buffer; FALSE when there is no memory.
    BOOL AllocateBuffer();
    void FreeBuffer();
    // Uses another context's buffer (a nested run); it is not freed here.
    void ShareBuffer(const CChangeExecContext &other);
    BYTE *GetBuffer() const { return m_pBuffer; }
    DWORD GetBufferSize() const { return m_dwBufferSize; }

    CArcArchive *GetInput() const { return m_pInput; }
    void SetInput(CArcArchive *pArchive) { m_pInput = pArchive; }
    CArcArchive *GetVanOutput() const { return m_pVanOutput; }
    void SetVanOutput(CArcArchive *pArchive) { m_pVanOutput = pArchive; }
    CArcArchive *GetUndoOutput() const { return m_pUndoOutput; }
    void SetUndoOutput(CArcArchive *pArchive) { m_pUndoOutput = pArchive; }

    int GetStopCode() const { return m_nStopCode; }
    BOOL IsRunning() const { return m_nStopCode == stopNone; }
    BOOL IsStopped() const { return m_nStopCode != stopNone; }
    // 0 resets; a nonzero code is kept only when none is set yet.
    void SetStop(int nCode);
    // A progress step's answer: 0 (the user stopped) sets code 4.
    void SetContinue(int bContinue);
    // A tree server transfer failed (code 1).
    void SetFailed() { SetStop(stopTransfer); }

    // Sets the node's status once per run: "Succeeded" when ok and still
    // running, else "Failed"; counts it. A status already set stays.
    void Report(CNNode &node, BOOL bOk);
    DWORD GetSucceeded() const { return m_dwSucceeded; }
    DWORD GetFailed() const { return m_dwFailed; }

    // A count of the input, repeated into the undo output when there is one.
    DWORD ReadCount();
    // The next node's flags word. FALSE without input (code 2) or at the end
    // of the input ("End of file encountered!!!", code 3); other read
    // errors raise to the archive layer.
    BOOL ReadFlags(DWORD &rdwFlags);
    // The input ended early: "End of file encountered!!!" and code 3.
    void EndOfInput();

    // Reading one more level of subtrees from the input; FALSE (code 2)
    // beyond kMaxDepth. Every EnterLevel that returned TRUE needs LeaveLevel.
    BOOL EnterLevel();
    void LeaveLevel();

    BOOL m_bNoSeeking;        // the input cannot skip by seeking (a socket or cable)
    BOOL m_bScreenSaverSeen;  // a screen-saver special copy was met
    BOOL m_bStartupDisabled;  // a start-up entry was disabled by a special copy

private:
    CArcArchive *m_pInput;
    CArcArchive *m_pVanOutput;
    CArcArchive *m_pUndoOutput;
    BYTE *m_pBuffer;
    DWORD m_dwBufferSize;
    BOOL m_bOwnsBuffer;
    DWORD m_dwSucceeded;
    DWORD m_dwFailed;
    int m_nStopCode;
    UINT m_nDepth;
};
