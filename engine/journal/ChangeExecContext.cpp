/*
 * Keeps the state of one run: its archives, the transfer buffer, the item counts and a stop code
 * that holds the first reason to stop. Code that moves items polls the stop code through
 * IsRunning, and Report turns it into a node's status. The archives are borrowed and are not freed
 * here.
 */
#include "engine/journal/ChangeExecContext.h"

#include "engine/archive/ArcArchive.h"
#include "engine/snapshot/NNode.h"

#include "platform/framework/AfxMsgBox.h"

#include <new>

namespace {
// Shown as it is: the reader knows no more than that the van stopped.
const char kEndOfFile[] = "End of file encountered!!!";
}

CChangeExecContext::CChangeExecContext()
    : m_bNoSeeking(FALSE), m_bScreenSaverSeen(FALSE), m_bStartupDisabled(FALSE), m_pInput(nullptr),
      m_pVanOutput(nullptr), m_pUndoOutput(nullptr), m_pBuffer(nullptr), m_dwBufferSize(0), m_bOwnsBuffer(FALSE),
      m_dwSucceeded(0), m_dwFailed(0), m_nStopCode(stopNone), m_nDepth(0)
{
}

CChangeExecContext::~CChangeExecContext()
{
    FreeBuffer();
}

void CChangeExecContext::Reset()
{
    m_dwSucceeded = 0;
    m_dwFailed = 0;
    m_bScreenSaverSeen = FALSE;
    m_bStartupDisabled = FALSE;
    m_nStopCode = stopNone;
    m_nDepth = 0;
}

BOOL CChangeExecContext::AllocateBuffer()
{
    // A shared buffer does not count: it is let go, and an own one is made.
    if (m_pBuffer && m_bOwnsBuffer)
        return TRUE;
    FreeBuffer();
    m_pBuffer = new (std::nothrow) BYTE[kBufferSize];
    if (!m_pBuffer)
        return FALSE;
    m_dwBufferSize = kBufferSize;
    m_bOwnsBuffer = TRUE;
    return TRUE;
}

void CChangeExecContext::FreeBuffer()
{
    if (m_bOwnsBuffer)
        delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_dwBufferSize = 0;
    m_bOwnsBuffer = FALSE;
}

// Only the pointer is copied, so the lender must keep its buffer until this context is done with
// it.
void CChangeExecContext::ShareBuffer(const CChangeExecContext &other)
{
    FreeBuffer();
    m_pBuffer = other.m_pBuffer;
    m_dwBufferSize = other.m_dwBufferSize;
}

void CChangeExecContext::SetStop(int nCode)
{
    if (nCode == stopNone)
        m_nStopCode = stopNone;
    else if (m_nStopCode == stopNone)
        m_nStopCode = nCode;
}

void CChangeExecContext::SetContinue(int bContinue)
{
    if (!bContinue)
        SetStop(stopUser);
}

void CChangeExecContext::Report(CNNode &node, BOOL bOk)
{
    const DWORD flags = node.GetFlags();
    if (flags & NODE_STATUS_MASK)
        return;
    // After a stop, even an item reported as good counts as failed.
    if (bOk && IsRunning()) {
        node.SetFlags(flags | NODE_STATUS_SUCCEEDED);
        ++m_dwSucceeded;
    } else {
        node.SetFlags(flags | NODE_STATUS_FAILED);
        ++m_dwFailed;
    }
}

// A 0 may be a real count or a missing input; only the stop code tells them apart. An early end of
// input raises from here, unlike in ReadFlags.
DWORD CChangeExecContext::ReadCount()
{
    if (!m_pInput) {
        SetStop(stopInput);
        return 0;
    }
    const DWORD n = ReadVarCount(*m_pInput);
    if (m_pUndoOutput)
        WriteVarCount(*m_pUndoOutput, n);
    return n;
}

BOOL CChangeExecContext::ReadFlags(DWORD &rdwFlags)
{
    if (!m_pInput) {
        SetStop(stopInput);
        return FALSE;
    }
    try {
        rdwFlags = ReadVarCount(*m_pInput);
    } catch (CArchiveException *e) {
        if (e->m_cause != CArchiveException::endOfFile)
            throw;
        e->Delete();
        EndOfInput();
        return FALSE;
    }
    return TRUE;
}

void CChangeExecContext::EndOfInput()
{
    AfxMessageBox(kEndOfFile, MB_OK);
    SetStop(stopEndOfInput);
}

BOOL CChangeExecContext::EnterLevel()
{
    // The 1024th nested level is let in and the 1025th refused with the depth unchanged, so a
    // refused call needs no LeaveLevel.
    if (m_nDepth >= kMaxDepth) {
        SetStop(stopInput);
        return FALSE;
    }
    ++m_nDepth;
    return TRUE;
}

void CChangeExecContext::LeaveLevel()
{
    if (m_nDepth)
        --m_nDepth;
}
