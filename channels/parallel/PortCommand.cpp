/*
 * Holds a command's code and data, and checks the announced length against the one its code
 * requires.
 */
#include "channels/parallel/PortCommand.h"

#include "channels/parallel/PortIdentity.h"

CPortCommand::CPortCommand() : m_bCode(0), m_bAccepted(FALSE), m_pData(nullptr), m_nLength(0), m_bOwnsData(FALSE) {}

// The data is not copied, so the caller's buffer must outlive the command; m_bOwnsData keeps Reset
// from freeing it. Null data forces the length to 0.
CPortCommand::CPortCommand(BYTE bCode, const void *pData, UINT nLength)
    : m_bCode(bCode), m_bAccepted(FALSE), m_pData(static_cast<BYTE *>(const_cast<void *>(pData))),
      m_nLength(pData ? nLength : 0), m_bOwnsData(FALSE)
{
}

CPortCommand::~CPortCommand()
{
    Reset();
}

void CPortCommand::Reset()
{
    if (m_bOwnsData)
        delete[] m_pData;
    m_bCode = 0;
    m_bAccepted = FALSE;
    m_pData = nullptr;
    m_nLength = 0;
    m_bOwnsData = FALSE;
}

BYTE *CPortCommand::Allocate(UINT nLength)
{
    if (m_bOwnsData)
        delete[] m_pData;
    // A zero length gives null, with nothing to free.
    m_pData = nLength ? new BYTE[nLength] : nullptr;
    m_nLength = nLength;
    m_bOwnsData = m_pData != nullptr;
    return m_pData;
}

int CPortCommand::ExpectedLength(BYTE bCode)
{
    switch (bCode) {
    case Identify:
        return CPortIdentity::RecordSize;
    case SendSnapshot:
    case UnloadVan:
        return 0;
    default:
        return -1;
    }
}

BOOL CPortCommand::IsWellFormed() const
{
    int expected = ExpectedLength(m_bCode);
    // The sign is tested before the cast: -1 would become 0xFFFFFFFF and match that length for an
    // unknown code.
    return expected >= 0 && m_nLength == static_cast<UINT>(expected);
}
