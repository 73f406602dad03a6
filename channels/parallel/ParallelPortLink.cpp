// CParallelPort: the link protocol on the lines, from nibbles up to framed
// commands and the identify exchange.
#include "channels/parallel/ParallelPort.h"

#include "channels/parallel/ParallelTimeoutPrompt.h"
#include "channels/parallel/PortCommand.h"
#include "channels/parallel/PortIdentity.h"
#include "engine/tasks/services/Timeout.h"

namespace {

// Raw performance counter ticks, not milliseconds: a difference must be divided by
// QueryPerformanceFrequency to give seconds.
ULONGLONG Ticks()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<ULONGLONG>(t.QuadPart);
}

} // namespace

// A sink set on this port goes before the current one. Callers must be ready for null.
CProgressBase *CParallelPort::GetProgress() const
{
    return m_pProgress ? m_pProgress : GetCurrentProgress();
}

// Bit 3 of the data byte is the strobe, so the nibble's top bit moves up to bit 4: 0xB becomes
// 0x13 with the strobe low.
BYTE CParallelPort::NibbleToData(BYTE bNibble, BOOL bStrobe)
{
    return static_cast<BYTE>(((bNibble & 8) << 1) | (bNibble & 7) | (bStrobe ? DataStrobe : 0));
}

// The inverse on the receiving side: status bits 3 to 5 give nibble bits 0 to 2, bit 7 gives bit
// 3, and bit 6 is left out. 0x98 gives 3 | 8 = 0xB.
BYTE CParallelPort::StatusToNibble(BYTE bStatus)
{
    return static_cast<BYTE>(((bStatus >> 3) & 7) | ((bStatus & 0x80) >> 4));
}

// ---- waiting

BOOL CParallelPort::WaitLine(BYTE bLine, BOOL bHigh)
{
    // bHigh has to be exactly TRUE or FALSE, since it is compared with a 0 or 1 result. A line
    // that is already right costs no timer and adds nothing to the wait statistics.
    if (((ReadStatus() & bLine) != 0) == bHigh)
        return TRUE;
    ULONGLONG start = Ticks();
    CProgressBase *sink = GetProgress();
    CTimeout deadline(sink, m_dwTimeout);
    BOOL reached = FALSE;
    for (;;) {
        if (((ReadStatus() & bLine) != 0) == bHigh) {
            reached = TRUE;
            break;
        }
        if (deadline.Check())
            continue;
        // The time is up. m_bStopped is set only if the sink was stopped; giving up in the prompt
        // leaves it FALSE, so callers can tell a stop from a time-out.
        m_bStopped = sink && !sink->IsContinuing();
        if (m_bStopped || !AskParallelTimeout())
            break;
        deadline.Start(sink, m_dwTimeout);
    }
    m_stats.qwWaitTicks += Ticks() - start;
    return reached;
}

// Without a sink this returns TRUE each time, so the synchronisation loops then run until the peer
// answers; they have no time limit of their own.
BOOL CParallelPort::KeepSyncing()
{
    CProgressBase *sink = GetProgress();
    if (!sink || sink->CheckContinue())
        return TRUE;
    m_bStopped = TRUE;
    return FALSE;
}

// ---- direction and nibbles

BOOL CParallelPort::BeginSend()
{
    // SendByte calls this for each byte, so the turn-round is paid for once, at the first byte
    // after receiving.
    if (m_nLineState == stateSending)
        return TRUE;
    // Coming from receiving, the peer hands the line over by toggling D4.
    if (m_nLineState == stateReceiving && !WaitBusyToggle())
        return FALSE;
    if (!WaitAckHigh())
        return FALSE;
    m_nLineState = stateSending;
    return TRUE;
}

BOOL CParallelPort::BeginReceive()
{
    if (m_nLineState == stateSending) {
        // The last nibble must be acknowledged before the lines change. Flipping D4 against the
        // last byte written leaves the strobe as it was, and this flip is what BeginSend at the
        // other end waits for.
        if (!WaitAckHigh())
            return FALSE;
        WriteData(static_cast<BYTE>(m_data.GetLast() ^ DataToggle));
    }
    m_nLineState = stateReceiving;
    return TRUE;
}

// The nibble stays on the lines through both halves of the handshake, strobe low and then strobe
// high, and each half waits for the peer's answer. That gives ReceiveNibble its two samples.
BOOL CParallelPort::SendNibble(BYTE bNibble)
{
    for (;;) {
        WriteData(NibbleToData(bNibble, FALSE));
        if (!WaitAckLow())
            return FALSE;
        WriteData(NibbleToData(bNibble, TRUE));
        if (!WaitAckHigh())
            return FALSE;
        // The receiver raises S7 with its acknowledge when its two samples
        // of the nibble differed: send it again.
        if (!(ReadStatus() & LineBusy))
            return TRUE;
        ++m_stats.dwRepeats;
    }
}

BOOL CParallelPort::ReceiveNibble(BYTE &bNibble)
{
    for (;;) {
        // If the last status already shows the strobe low, as after IsDataPending, the wait is
        // skipped and that status supplies the first sample.
        if ((m_status.GetLast() & LineAck) && !WaitAckLow())
            return FALSE;
        BYTE first = StatusToNibble(m_status.GetLast());
        WriteData(0x00);
        if (!WaitAckHigh())
            return FALSE;
        BYTE second = StatusToNibble(m_status.GetLast());
        if (first == second) {
            // Raising the strobe with D4 low acknowledges and accepts in one write; SendNibble
            // reads the low S7 as success.
            WriteData(DataStrobe);
            bNibble = second;
            return TRUE;
        }
        // D4 before the strobe rises: the sender repeats the nibble.
        WriteData(DataToggle);
        // D4 is already up when the strobe rises, so the sender cannot see the acknowledge without
        // the repeat request.
        WriteData(DataToggle | DataStrobe);
    }
}

BOOL CParallelPort::IsDataPending()
{
    // A sender drops its strobe when it puts out a nibble and leaves it high afterwards, so a low
    // line means that a byte has begun.
    return !(ReadStatus() & LineAck);
}

// ---- bytes and integers

BOOL CParallelPort::SendByte(BYTE b)
{
    // The low nibble goes first: 0xA7 is sent as 7, then 0xA. ReceiveByte joins them in the same
    // order.
    return BeginSend() && SendNibble(b & 0x0F) && SendNibble(b >> 4);
}

BOOL CParallelPort::ReceiveByte(BYTE &b)
{
    BYTE low = 0, high = 0;
    if (!BeginReceive() || !ReceiveNibble(low) || !ReceiveNibble(high))
        return FALSE;
    b = static_cast<BYTE>(low | (high << 4));
    return TRUE;
}

BOOL CParallelPort::SendBytes(const void *pData, UINT nCount)
{
    const BYTE *p = static_cast<const BYTE *>(pData);
    for (UINT i = 0; i < nCount; ++i) {
        if (!SendByte(p[i]))
            return FALSE;
    }
    return TRUE;
}

BOOL CParallelPort::ReceiveBytes(void *pData, UINT nCount)
{
    BYTE *p = static_cast<BYTE *>(pData);
    for (UINT i = 0; i < nCount; ++i) {
        if (!ReceiveByte(p[i]))
            return FALSE;
    }
    return TRUE;
}

// Small values take one byte, larger ones a marker and then the value, low byte first: 252 is FC,
// 253 is FE FD 00, 300 is FE 2C 01 and 70000 is FF 70 11 01 00. 253 needs the marker form because
// the test is below 253.
BOOL CParallelPort::SendInt(DWORD dwValue)
{
    BYTE bytes[5];
    UINT n;
    if (dwValue < 253) {
        bytes[0] = static_cast<BYTE>(dwValue);
        n = 1;
    } else if (dwValue <= 0xFFFF) {
        bytes[0] = 254;
        bytes[1] = static_cast<BYTE>(dwValue);
        bytes[2] = static_cast<BYTE>(dwValue >> 8);
        n = 3;
    } else {
        bytes[0] = 255;
        for (int i = 0; i < 4; ++i)
            bytes[1 + i] = static_cast<BYTE>(dwValue >> (8 * i));
        n = 5;
    }
    return SendBytes(bytes, n);
}

BOOL CParallelPort::ReceiveInt(DWORD &dwValue)
{
    BYTE first = 0;
    if (!ReceiveByte(first))
        return FALSE;
    UINT n = first == 254 ? 2 : first == 255 ? 4 : 0;
    if (n == 0) {
        dwValue = first;
        return TRUE;
    }
    BYTE bytes[4] = {};
    if (!ReceiveBytes(bytes, n))
        return FALSE;
    // The unread bytes are still zero in the two-byte form, so one expression serves both lengths.
    dwValue = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24);
    return TRUE;
}

// ---- synchronisation

BOOL CParallelPort::SyncAsCaller()
{
    // The loop below waits for the peer's lines to differ from this first reading, so it must be
    // taken before anything is written.
    BYTE first = ReadStatus();
    // The peer shows only its strobe: it waits with b = 0x08; answer with D4.
    BYTE b = LinesEqual(first, LineAck) ? DataToggle : 0x00;
    for (;;) {
        WriteData(b);
        if (ReadStatus() != first) {
            WriteData(DataStrobe);
            // The caller starts as receiver although it speaks first: its first SendByte then
            // waits for the D4 flip that the peer makes when it turns from sending to receiving.
            m_nLineState = stateReceiving;
            return TRUE;
        }
        if (!KeepSyncing())
            return FALSE;
    }
}

BOOL CParallelPort::WaitForCaller()
{
    for (;;) {
        BYTE first, b;
        for (;;) {
            // Two openings are answered: quiet lines, or D4 alone from a caller that already saw
            // our strobe. Other patterns are polled past.
            first = ReadStatus();
            if (LinesEqual(first, 0x00)) {
                b = DataStrobe;
                break;
            }
            if (LinesEqual(first, LineBusy)) {
                b = DataStrobe | DataToggle;
                break;
            }
            if (!KeepSyncing())
                return FALSE;
        }
        for (;;) {
            WriteData(b);
            BYTE s = ReadStatus();
            if (s != first) {
                // A change to anything but the strobe alone is not the caller's final answer, so
                // the outer loop reads the lines afresh and picks a new reply.
                if (!LinesEqual(s, LineAck))
                    break;
                m_nLineState = stateSending;
                return TRUE;
            }
            if (!KeepSyncing())
                return FALSE;
        }
    }
}

BOOL CParallelPort::Connect()
{
    BOOL match = FALSE;
    // The second synchronisation puts this end back into the receiving state, from which the next
    // command can start. It is reached only when the identities match.
    return SyncAsCaller() && ExchangeIdentity(match) && match && SyncAsCaller();
}

// ---- framed commands and identities

BOOL CParallelPort::TransmitCommand(CPortCommand &command)
{
    // The whole command is sent before the reply is read. TRUE means that the exchange completed,
    // even if the command was refused; m_bAccepted tells which, and any reply but Accept counts as
    // a refusal.
    BYTE reply = 0;
    command.m_bAccepted = FALSE;
    if (!SendByte(command.m_bCode) || !SendInt(command.m_nLength) || !SendBytes(command.m_pData, command.m_nLength) ||
        !ReceiveByte(reply))
        return FALSE;
    command.m_bAccepted = reply == CPortCommand::Accept;
    return TRUE;
}

BOOL CParallelPort::ReceiveCommand(CPortCommand &command)
{
    command.Reset();
    BYTE code = 0;
    DWORD length = 0;
    if (!ReceiveByte(code) || !ReceiveInt(length))
        return FALSE;
    command.m_bCode = code;
    command.m_nLength = length;
    // The sender does not look for a reply until its data is out, so a refused command still has
    // to be read to its end. TRUE is then returned with m_pData null and m_nLength as announced,
    // so callers must test IsWellFormed before using the data.
    if (!command.IsWellFormed()) {
        // Refused without a buffer: whatever the length says, nothing is
        // allocated for it; the bytes are read and dropped.
        for (DWORD i = 0; i < length; ++i) {
            BYTE dropped;
            if (!ReceiveByte(dropped))
                return FALSE;
        }
        return TRUE;
    }
    return ReceiveBytes(command.Allocate(length), length);
}

BOOL CParallelPort::SendCommand(BYTE bCode, const void *pData, UINT nLength)
{
    CPortCommand command(bCode, pData, nLength);
    // FALSE covers both a broken link and a refusal.
    return TransmitCommand(command) && command.m_bAccepted;
}

BOOL CParallelPort::SendReply(BOOL bAccept)
{
    return SendByte(bAccept ? CPortCommand::Accept : CPortCommand::Refuse);
}

BOOL CParallelPort::ExchangeIdentity(BOOL &bMatch)
{
    bMatch = FALSE;
    CPortIdentity mine;
    BYTE record[CPortIdentity::RecordSize];
    mine.Store(record);
    CPortCommand command(CPortCommand::Identify, record, sizeof record);
    if (!TransmitCommand(command))
        return FALSE;
    // A refusal is a completed exchange, so it returns TRUE with bMatch still FALSE.
    if (!command.m_bAccepted)
        return TRUE;
    BYTE theirs[CPortIdentity::RecordSize];
    if (!ReceiveBytes(theirs, sizeof theirs))
        return FALSE;
    bMatch = mine.Matches(CPortIdentity::Load(theirs));
    // The caller compares the records and has the last word; AnswerIdentify sends its record first
    // and then reads this byte.
    return SendByte(bMatch ? 'y' : 'n');
}

BOOL CParallelPort::AnswerIdentify(BOOL &bAgreed)
{
    bAgreed = FALSE;
    BYTE record[CPortIdentity::RecordSize];
    CPortIdentity().Store(record);
    BYTE answer = 0;
    if (!SendBytes(record, sizeof record) || !ReceiveByte(answer))
        return FALSE;
    bAgreed = answer == 'y';
    return TRUE;
}
