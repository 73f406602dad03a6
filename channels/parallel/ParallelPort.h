// CParallelPort: one parallel port and the cable link over it. Two
// computers joined by a crossed nibble cable exchange bytes four bits at a
// time: each end drives its data register and reads its status register
// (read XORed with 0x80, which undoes the hardware's inverted bit 7):
//
//   own output   peer input   use
//   D0 D1 D2     S3 S4 S5     nibble bits 0-2
//   D3           S6           strobe and acknowledge
//   D4           S7           nibble bit 3; repeat request; direction toggle
//
// The port reverses the line's direction between sending and receiving,
// sends and receives nibbles, bytes and variable-length integers,
// synchronises the two ends, exchanges the identify record and carries
// framed commands. The list of ports (CParallelPortList) claims and frees
// it (Open, Close).
//
// Every operation returns FALSE on failure: a wait that timed out and the
// user closed (dialog 225), or a stop of the progress sink. The waits run
// under the current progress sink (engine/tasks/ProgressBase.h): it gives
// them their pumping of messages and the user's Stop, so callers set one
// first. A wait inside a nibble times out after the port's time-out; the
// synchronisations wait without one.
#pragma once

#include "channels/parallel/PortRegister.h"
#include "platform/framework/Framework.h"

class CParallelPortList;
class CPortCommand;
class CProgressBase;

class CParallelPort {
public:
    enum LineState { stateIdle = 0, stateReceiving = 1, stateSending = 2, stateClosed = 3 };
    enum : DWORD { DefaultTimeout = 30000 };
    // Status and data lines (status bits after the read mask).
    enum : BYTE { LineAck = 0x40, LineBusy = 0x80, DataStrobe = 0x08, DataToggle = 0x10 };

    // The name is "LPTn"; the data register is at the base address, the
    // status register at base + 1.
    CParallelPort(LPCSTR lpszName, WORD wBase, CParallelPortList *pOwner);
    ~CParallelPort();
    CParallelPort(const CParallelPort &) = delete;
    CParallelPort &operator=(const CParallelPort &) = delete;

    // Claims the port (the first open port of the list stops the spooler);
    // FALSE when it is open already or the claim fails.
    BOOL Open();
    void Close();
    BOOL IsOpen() const { return m_bOpen; }

    // The caller's side: synchronise, exchange identities, and when they
    // match synchronise again.
    BOOL Connect();
    BOOL SyncAsCaller();
    BOOL WaitForCaller();

    // Transmits the command; TRUE when it went and was accepted.
    BOOL SendCommand(BYTE bCode, const void *pData, UINT nLength);
    BOOL TransmitCommand(CPortCommand &command);
    // Receives a command. Its data is taken only when the code is known and
    // the length is the one the code carries; other data is read and
    // dropped, so that the refusal reaches the caller in step.
    BOOL ReceiveCommand(CPortCommand &command);
    BOOL SendReply(BOOL bAccept);
    // The caller's side of the identify exchange; bMatch tells whether the
    // two ends may talk.
    BOOL ExchangeIdentity(BOOL &bMatch);
    // The server's side, after it accepted an 'I'.
    BOOL AnswerIdentify(BOOL &bAgreed);

    BOOL SendByte(BYTE b);
    BOOL ReceiveByte(BYTE &b);
    BOOL SendBytes(const void *pData, UINT nCount);
    BOOL ReceiveBytes(void *pData, UINT nCount);
    // Below 253 one byte; up to 0xFFFF the byte 254 and two bytes; above,
    // 255 and four bytes (low bytes first).
    BOOL SendInt(DWORD dwValue);
    BOOL ReceiveInt(DWORD &dwValue);
    // TRUE when the peer has begun to send a nibble (S6 low).
    BOOL IsDataPending();

    static BYTE NibbleToData(BYTE bNibble, BOOL bStrobe);
    static BYTE StatusToNibble(BYTE bStatus);
    // The status lines S3-S7 equal those of the pattern.
    static BOOL LinesEqual(BYTE bStatus, BYTE bPattern) { return ((bStatus ^ bPattern) & 0xF8) == 0; }

    const CString &GetName() const { return m_strName; }
    WORD GetBase() const { return m_data.GetAddress(); }
    int GetLineState() const { return m_nLineState; }
    DWORD GetTimeout() const { return m_dwTimeout; }
    void SetTimeout(DWORD dwTimeout) { m_dwTimeout = dwTimeout; }
    CParallelPortList *GetOwner() const { return m_pOwner; }

    // The progress sink of the waits: the current one, unless one was given
    // here (a test runs the other end on a thread of its own).
    void SetProgress(CProgressBase *pProgress) { m_pProgress = pProgress; }
    CProgressBase *GetProgress() const;
    // The last failure came from a stop of the progress sink, not from a
    // time-out that the user closed.
    BOOL WasStopped() const { return m_bStopped; }

    // What the link has done since it was made: nibbles sent again at the
    // receiver's request, and time spent waiting for the other end.
    struct Statistics {
        DWORD dwRepeats;
        ULONGLONG qwWaitTicks; // QueryPerformanceCounter ticks
    };
    const Statistics &GetStatistics() const { return m_stats; }
    void ResetStatistics();

protected:
    BOOL BeginSend();
    BOOL BeginReceive();
    BOOL SendNibble(BYTE bNibble);
    BOOL ReceiveNibble(BYTE &bNibble);
    // Waits for the status line to reach the level, with the time-out.
    BOOL WaitLine(BYTE bLine, BOOL bHigh);
    BOOL WaitAckHigh() { return WaitLine(LineAck, TRUE); }
    BOOL WaitAckLow() { return WaitLine(LineAck, FALSE); }
    // Waits until S7 differs from its level in the status last read.
    BOOL WaitBusyToggle() { return WaitLine(LineBusy, !(m_status.GetLast() & LineBusy)); }
    // One round of a synchronisation: FALSE when the sink stopped.
    BOOL KeepSyncing();
    BYTE ReadStatus() { return m_status.Read(); }
    void WriteData(BYTE b) { m_data.Write(b); }

    CString m_strName;
    DWORD m_dwTimeout;
    int m_nLineState;
    CPortRegister m_data;
    CPortRegister m_status;
    BOOL m_bOpen;
    CParallelPortList *m_pOwner;
    DWORD m_dwClaim;

    CProgressBase *m_pProgress;
    BOOL m_bStopped;
    Statistics m_stats;
};
