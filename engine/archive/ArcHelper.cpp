/*
 * Moves one payload to or from a file, a network channel or a cable. The openers build a stack
 * from the bottom up: the file or channel, a spanning or validating layer, the header, a
 * compressor if wanted, and the CArcArchive on top. Transfer runs Body on that archive, and
 * CloseArchive takes the stack down again. The flags, m_pSpan and m_stored describe the current
 * transfer, so a helper serves one at a time. Transfer turns exceptions into a message and FALSE,
 * and a failed store to a file also removes the volumes it wrote.
 */
#include "engine/archive/ArcHelper.h"

#include "engine/archive/ArchiveRes.h"
#include "engine/archive/BxException.h"
#include "engine/archive/CompressFile.h"
#include "engine/archive/SpanFile.h"
#include "engine/archive/ValidateFile.h"

#include <string.h>

#include <new>

namespace {

// One limit for all helpers; OpenFile reads it each time it wraps a file, and SetMaxFileSize keeps
// it from becoming zero.
DWORD g_dwMaxFileSize = CSpanFile::DefaultVolumeSize;

// Storing replaces an existing file and shuts out other openers; loading lets others read the file
// but not write it.
const UINT StoreFlags = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;
const UINT LoadFlags = CFile::modeRead | CFile::shareDenyWrite;

CString LoadText(UINT nID)
{
    CString s;
    s.LoadString(nID);
    return s;
}

// Runs f with running out of memory turned into the framework's memory
// exception: whatever the payload or a layer allocates, a failed allocation
// is reported once and cleaned up like every other failure of the layer.
template <class F>
auto MemoryAsFrameworkException(F f) -> decltype(f())
{
    try {
        return f();
    } catch (const std::bad_alloc &) {
        AfxThrowMemoryException();
    }
}

// Socket errors that mean the other side went away.
const LONG WSA_NOT_SOCKET = 10038;
const LONG WSA_CONN_RESET = 10054;

} // namespace

// Compression and spanning are on from the start. m_type is the helper's own copy, so the
// signature and version that ReadHeader puts into it do not alter the shared g_arcType objects.
CArcHelper::CArcHelper(const CArcFileType &type)
    : m_type(type), m_bCompress(TRUE), m_bSpan(TRUE), m_bRemote(FALSE), m_bCable(FALSE), m_pSpan(nullptr)
{
}

CArcHelper::~CArcHelper() = default;

BOOL CArcHelper::SetMaxFileSize(DWORD dwSize)
{
    if (dwSize == 0)
        return FALSE;
    g_dwMaxFileSize = dwSize;
    return TRUE;
}

DWORD CArcHelper::GetMaxFileSize()
{
    return g_dwMaxFileSize;
}

// Returns null with the reason in pError when the first volume cannot be opened. With m_bSpan off
// the plain file comes back, which is why the callers test for CSpanFile before they set m_pSpan.
CFile *CArcHelper::OpenFile(LPCSTR lpszName, UINT nOpenFlags, CFileException *pError)
{
    CFile *file = CSpanFile::GetVolumeOpener().OpenVolume(lpszName, nOpenFlags, pError);
    if (!file || !m_bSpan)
        return file;
    return new CSpanFile(file, nOpenFlags, g_dwMaxFileSize);
}

BOOL CArcHelper::Body(CArcArchive &)
{
    // FALSE makes Transfer abort the archive without a message, and for a store to a file also
    // delete what was written.
    return FALSE;
}

// Serves the header, which is read before any archive exists. Read may give fewer bytes than
// asked, so it is repeated until nCount is reached; a read of nothing raises an exception.
void CArcHelper::ReadRaw(CFile *pFile, void *lpBuf, UINT nCount)
{
    BYTE *p = static_cast<BYTE *>(lpBuf);
    while (nCount > 0) {
        UINT n = pFile->Read(p, nCount);
        if (n == 0)
            ThrowErrorText("Unexpected end of file", 0);
        p += n;
        nCount -= n;
    }
}

BOOL CArcHelper::CheckSignature(DWORD dwSignature, CString &)
{
    return dwSignature == m_type.m_dwSignature;
}

BOOL CArcHelper::CheckVersion(DWORD dwVersion, CString &)
{
    return m_type.Accepts(dwVersion);
}

// Takes the signature and the version, 8 bytes, and leaves the compressed flag to the caller,
// because a file that is one zlib stream has none. A refused version always comes with a text,
// while a refused signature may leave strError empty for ReportHeaderError to fill.
BOOL CArcHelper::ReadHeader(CFile *pFile, CString &strError)
{
    DWORD signature = 0;
    ReadRaw(pFile, &signature, 4);
    if (!CheckSignature(signature, strError))
        return FALSE;
    m_type.m_dwSignature = signature;
    DWORD version = 0;
    ReadRaw(pFile, &version, 4);
    if (CheckVersion(version, strError)) {
        // From here m_type holds the version found, not the newest one: a journal list of version
        // 8 leaves 8 here, and WriteHeader on the same helper would write 8.
        m_type.m_dwVersion = version;
        return TRUE;
    }
    if (strError.IsEmpty())
        strError.LoadString(IDS_INVALID_FILE_VERSION);
    return FALSE;
}

// Goes straight to the file beneath the compressor, so these 9 bytes are never compressed and the
// reader learns from the last one whether to inflate the rest.
void CArcHelper::WriteHeader(CFile *pFile)
{
    BYTE header[9];
    memcpy(header, &m_type.m_dwSignature, 4);
    memcpy(header + 4, &m_type.m_dwVersion, 4);
    header[8] = m_bCompress ? 1 : 0;
    pFile->Write(header, sizeof header);
}

void CArcHelper::DeleteFileStack(CFile *pFile)
{
    // The list of volumes lives in the span file, so it is copied before the delete. An empty list
    // leaves m_stored with the first path that OpenStoreFile put there.
    if (m_pSpan) {
        if (!m_pSpan->GetWrittenVolumes().empty())
            m_stored = m_pSpan->GetWrittenVolumes();
        m_pSpan = nullptr;
    }
    delete pFile;
}

// Call it after DeleteFileStack, which completes the list and lets go of the files; they were
// opened for exclusive use and could not be removed while open. Clearing the list makes a second
// call harmless.
void CArcHelper::DeleteStoredFiles()
{
    for (const CString &path : m_stored)
        CSpanFile::GetVolumeOpener().RemoveVolume(path);
    m_stored.clear();
}

// Takes over pFile: on failure it is aborted and deleted here, and the caller gets null after the
// message has been shown. A null pFile gives null without a message.
CArcArchive *CArcHelper::CreateStoreArchive(CFile *pFile)
{
    if (!pFile)
        return nullptr;
    CFile *top = pFile;
    try {
        MemoryAsFrameworkException([&] {
            WriteHeader(pFile);
            if (m_bCompress)
                top = new CCompressFile(pFile, CCompressFile::modeDeflate, 4096);
        });
    } catch (CException *e) {
        // Reported like any failure of the transfer, and nothing is left.
        ReportTransferError(m_strName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC, m_bRemote);
        e->Delete();
        pFile->Abort();
        DeleteFileStack(pFile);
        // A channel store does not clear m_stored, which may still list the volumes of an earlier,
        // successful store to a file; those must stay.
        if (!m_bRemote)
            DeleteStoredFiles();
        return nullptr;
    }
    return new CArcArchive(top, CArchive::store, this);
}

// Takes over pFile and tries two layouts. The first is a plain header, a flag byte and then the
// payload, compressed or not. If that header is refused and the source is a file, it is rewound
// and read again through an inflater. A channel cannot be rewound, so there the first refusal is
// final.
CArcArchive *CArcHelper::CreateLoadArchive(CFile *pFile, BOOL bIsFile)
{
    if (!pFile)
        return nullptr;
    CFile *top = pFile;
    CString firstError;
    try {
        BOOL ok = MemoryAsFrameworkException([&] {
            if (ReadHeader(pFile, firstError)) {
                BYTE compressed = 0;
                ReadRaw(pFile, &compressed, 1);
                m_bCompress = compressed != 0;
                if (m_bCompress)
                    top = new CCompressFile(pFile, CCompressFile::modeInflate, 4096);
                return TRUE;
            }
            if (!bIsFile) {
                ReportHeaderError(firstError);
                return FALSE;
            }
            // A file may be one zlib stream from its first byte, header
            // included (no compressed flag follows that header).
            pFile->Seek(0, CFile::begin);
            top = new CCompressFile(pFile, CCompressFile::modeInflate, 4096);
            CString secondError;
            if (!ReadHeader(top, secondError)) {
                // The first attempt's text wins if it has one: a right signature with an
                // unsupported version is then reported as a version problem, not as whatever the
                // inflater made of the bytes.
                ReportHeaderError(!firstError.IsEmpty() ? firstError : secondError);
                return FALSE;
            }
            // No flag byte was read in this layout, so the flag is set by hand;
            // CArcArchive::GetByteCount relies on it to count compressed bytes.
            m_bCompress = TRUE;
            return TRUE;
        });
        if (!ok) {
            DeleteFileStack(top);
            return nullptr;
        }
    } catch (CException *e) {
        // After a Stop the user knows why the transfer ended.
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
            ReportHeaderError(firstError);
        e->Delete();
        // top is still pFile if the compressor could not be made, and the compressor otherwise, so
        // the delete starts at the highest layer that exists.
        DeleteFileStack(top);
        return nullptr;
    }
    return new CArcArchive(top, CArchive::load, this);
}

void CArcHelper::ReportHeaderError(LPCSTR lpszText)
{
    CString text(lpszText);
    if (text.IsEmpty())
        text.LoadString(IDS_INVALID_FILE_HEADER);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// Resets what an earlier transfer left before opening anything. If the open fails, m_stored is
// empty and null is returned, so Transfer stops early and no file is deleted.
CArcArchive *CArcHelper::OpenStoreFile(LPCSTR lpszName)
{
    m_strName = lpszName;
    m_bRemote = FALSE;
    m_bCable = FALSE;
    m_pSpan = nullptr;
    m_stored.clear();
    CFileException error;
    CFile *file = OpenFile(lpszName, StoreFlags, &error);
    if (!file) {
        ReportTransferError(lpszName, &error, TRUE, AFX_IDP_INVALID_FILENAME, FALSE);
        return nullptr;
    }
    if (file->IsKindOf(RUNTIME_CLASS(CSpanFile)))
        m_pSpan = static_cast<CSpanFile *>(file);
    // Noted before the header is written, so that even a failure there can remove the new file.
    // The name given serves when the file reports no path.
    m_stored.push_back(file->GetFilePath().IsEmpty() ? CString(lpszName) : file->GetFilePath());
    return CreateStoreArchive(file);
}

CArcArchive *CArcHelper::OpenLoadFile(LPCSTR lpszName)
{
    m_strName = lpszName;
    m_bRemote = FALSE;
    m_bCable = FALSE;
    m_pSpan = nullptr;
    CFileException error;
    CFile *file = OpenFile(lpszName, LoadFlags, &error);
    if (!file) {
        ReportTransferError(lpszName, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC, FALSE);
        return nullptr;
    }
    if (file->IsKindOf(RUNTIME_CLASS(CSpanFile)))
        m_pSpan = static_cast<CSpanFile *>(file);
    return CreateLoadArchive(file, TRUE);
}

namespace {

// A spanned file's end is quiet for the life of the object.
class CQuietEnd {
public:
    explicit CQuietEnd(CSpanFile *pSpan) : m_pSpan(pSpan)
    {
        if (m_pSpan)
            m_pSpan->SetEndIsQuiet(TRUE);
    }
    // Being in a destructor, this also runs when the read in IsAtEndOfFile throws.
    ~CQuietEnd()
    {
        if (m_pSpan)
            m_pSpan->SetEndIsQuiet(FALSE);
    }
    CQuietEnd(const CQuietEnd &) = delete;
    CQuietEnd &operator=(const CQuietEnd &) = delete;

private:
    CSpanFile *m_pSpan;
};

} // namespace

// Tests by reading, so a byte that is there is consumed; call it only when the payload is
// complete. On a channel nothing is read, because the read could wait for data or take bytes that
// belong to what follows.
BOOL CArcHelper::IsAtEndOfFile(CArcArchive &ar)
{
    if (m_bRemote)
        return TRUE;
    CQuietEnd quiet(m_pSpan);
    BYTE next = 0;
    return ar.Read(&next, 1) == 0;
}

CArcArchive *CArcHelper::OpenStoreChannel(CFile *pChannel, LPCSTR lpszChannelName)
{
    m_strName = lpszChannelName;
    m_bRemote = TRUE;
    m_bCable = FALSE;
    m_pSpan = nullptr;
    return CreateStoreArchive(pChannel);
}

CArcArchive *CArcHelper::OpenLoadChannel(CFile *pChannel, LPCSTR lpszChannelName)
{
    m_strName = lpszChannelName;
    m_bRemote = TRUE;
    m_bCable = FALSE;
    m_pSpan = nullptr;
    return CreateLoadArchive(pChannel, FALSE);
}

CArcArchive *CArcHelper::OpenStoreNetwork(CFile *pChannel)
{
    return OpenStoreChannel(pChannel, LoadText(IDS_REMOTE_COMPUTER));
}

CArcArchive *CArcHelper::OpenLoadNetwork(CFile *pChannel)
{
    return OpenLoadChannel(pChannel, LoadText(IDS_REMOTE_COMPUTER));
}

CArcArchive *CArcHelper::OpenStoreCable(CFile *pCable)
{
    // A null cable stays null instead of being wrapped, so that CreateStoreArchive can refuse it.
    CArcArchive *ar = OpenStoreChannel(pCable ? new CValidateFile(pCable) : nullptr, LoadText(IDS_CONNECTED_COMPUTER));
    // Set after the call because OpenStoreChannel clears the flag.
    m_bCable = TRUE;
    return ar;
}

CArcArchive *CArcHelper::OpenLoadCable(CFile *pCable)
{
    CArcArchive *ar = OpenLoadChannel(pCable ? new CValidateFile(pCable) : nullptr, LoadText(IDS_CONNECTED_COMPUTER));
    // Must follow OpenLoadChannel, which clears it; without it CloseArchive would not read the
    // transfer to its end.
    m_bCable = TRUE;
    return ar;
}

BOOL CArcHelper::StoreToFile(LPCSTR lpszName)
{
    return TransferStore(OpenStoreFile(lpszName), lpszName, FALSE);
}

BOOL CArcHelper::LoadFromFile(LPCSTR lpszName)
{
    return TransferLoad(OpenLoadFile(lpszName), lpszName, FALSE);
}

BOOL CArcHelper::StoreToRemote(CFile *pChannel, UINT nNameID, BOOL bCable)
{
    CArcArchive *ar = bCable ? OpenStoreCable(pChannel) : OpenStoreNetwork(pChannel);
    // The temporary string lives until TransferStore has returned, so its characters stay valid
    // for the error message.
    return TransferStore(ar, LoadText(nNameID), TRUE);
}

BOOL CArcHelper::LoadFromRemote(CFile *pChannel, UINT nNameID, BOOL bCable)
{
    CArcArchive *ar = bCable ? OpenLoadCable(pChannel) : OpenLoadNetwork(pChannel);
    return TransferLoad(ar, LoadText(nNameID), TRUE);
}

BOOL CArcHelper::StoreToNetwork(CFile *pChannel) { return StoreToRemote(pChannel, IDS_REMOTE_COMPUTER, FALSE); }
BOOL CArcHelper::LoadFromNetwork(CFile *pChannel) { return LoadFromRemote(pChannel, IDS_REMOTE_COMPUTER, FALSE); }
BOOL CArcHelper::StoreToCable(CFile *pCable) { return StoreToRemote(pCable, IDS_CONNECTED_COMPUTER, TRUE); }
BOOL CArcHelper::LoadFromCable(CFile *pCable) { return LoadFromRemote(pCable, IDS_CONNECTED_COMPUTER, TRUE); }

BOOL CArcHelper::TransferStore(CArcArchive *pArchive, LPCSTR lpszName, BOOL bRemote)
{
    return Transfer(pArchive, lpszName, bRemote, TRUE);
}

BOOL CArcHelper::TransferLoad(CArcArchive *pArchive, LPCSTR lpszName, BOOL bRemote)
{
    return Transfer(pArchive, lpszName, bRemote, FALSE);
}

// Consumes the archive and its whole file stack, whether it returns or throws. Null is accepted,
// which Transfer's error path uses.
void CArcHelper::CloseArchive(CArcArchive *pArchive, BOOL bAbort)
{
    if (!pArchive)
        return;
    // Fetched first, because closing the archive detaches it from the file, which is still needed
    // below.
    CFile *file = pArchive->GetFile();
    try {
        MemoryAsFrameworkException([&] {
            if (bAbort) {
                pArchive->Abort();
                if (file)
                    file->Abort();
            } else {
                BOOL loading = pArchive->IsLoading();
                // The order matters: the archive finishes with its buffer, then the rest of a
                // cable transfer is read while the file is still open, and only then is the file
                // closed.
                pArchive->Close();
                if (file && loading && m_bCable)
                    TakeRestOfCableTransfer(file);
                if (file)
                    file->Close();
            }
        });
    } catch (CException *) {
        pArchive->Abort();
        if (file)
            file->Abort();
        DeleteFileStack(file);
        delete pArchive;
        // Everything is already released, so the caller has only the error left to report.
        throw;
    }
    DeleteFileStack(file);
    delete pArchive;
}

void CArcHelper::TakeRestOfCableTransfer(CFile *pFile)
{
    // The writer's last flush can fill a block of its own after the last
    // byte the payload needs; it waits for that block's reply.
    if (pFile->IsKindOf(RUNTIME_CLASS(CCompressFile)))
        static_cast<CCompressFile *>(pFile)->ReadToFlushPoint();
}

BOOL CArcHelper::Transfer(CArcArchive *pArchive, LPCSTR lpszName, BOOL bRemote, BOOL bStoring)
{
    // The openers have already reported a failure to open, so there is no second message.
    if (!pArchive)
        return FALSE;
    BOOL result = FALSE;
    try {
        MemoryAsFrameworkException([&] {
            result = Body(*pArchive);
            CArcArchive *ar = pArchive;
            // If CloseArchive throws, it has already deleted the archive; the null keeps the
            // handler below from closing it again. If Body throws, the pointer is still set and
            // the handler aborts it.
            pArchive = nullptr; // closed (and deleted) below even when that fails
            CloseArchive(ar, !result);
        });
    } catch (CException *e) {
        ReportTransferError(lpszName, e, bStoring,
                            bStoring ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC, bRemote);
        e->Delete();
        CloseArchive(pArchive, TRUE);
        // Needed when Body succeeded but closing failed, for instance at the last flush: result is
        // TRUE by then, and the incomplete file would be kept.
        result = FALSE;
    }
    if (bStoring && !bRemote && !result)
        DeleteStoredFiles();
    return result;
}

// Chooses either a finished text or a message id. A text is shown as it is; otherwise the id's
// message is filled in with the name, starting from nDefaultID when no case fits. A stop by the
// user is not reported.
void CArcHelper::ReportTransferError(LPCSTR lpszName, CException *pException, BOOL bWriting, UINT nDefaultID,
                                     BOOL bRemote)
{
    if (pException->IsKindOf(RUNTIME_CLASS(CUserException)))
        return;
    CString name(lpszName ? lpszName : "");
    if (name.GetLength() > 259)
        name = name.Left(259);
    UINT id = nDefaultID;
    CString text;
    char buffer[1024];
    if (pException->IsKindOf(RUNTIME_CLASS(CArchiveException))) {
        switch (static_cast<CArchiveException *>(pException)->m_cause) {
        case CArchiveException::endOfFile:
            id = bRemote ? IDS_CONNECTION_CLOSED : IDS_UNEXPECTED_EOF;
            break;
        case CArchiveException::badIndex:
        case CArchiveException::badClass:
        case CArchiveException::badSchema:
            id = AFX_IDP_FAILED_INVALID_FORMAT;
            break;
        default:
            break;
        }
    } else if (!pException->IsKindOf(RUNTIME_CLASS(CFileException))) {
        if (pException->GetErrorMessage(buffer, sizeof buffer))
            text = buffer;
    } else {
        CFileException *fe = static_cast<CFileException *>(pException);
        // On a channel a generic cause carries the socket's error code: 10038 and 10054 become the
        // closed-connection message, and any other code is shown as a number in the network
        // message.
        if (bRemote && fe->m_cause == CFileException::generic) {
            if (fe->m_lOsError == WSA_NOT_SOCKET || fe->m_lOsError == WSA_CONN_RESET)
                id = IDS_CONNECTION_CLOSED;
            else
                text.FormatMessage(IDS_NETWORK_ERROR, static_cast<int>(fe->m_lOsError));
        } else {
            // Filled in only when missing, so that the exception's own text can name the file
            // while a path set nearer the failure is kept.
            if (fe->m_strFileName.IsEmpty())
                fe->m_strFileName = name;
            if (fe->GetErrorMessage(buffer, sizeof buffer)) {
                text = buffer;
            } else {
                // Reached only when the exception has no text of its own; the cause then picks the
                // message, with access denied worded by direction.
                switch (fe->m_cause) {
                case CFileException::fileNotFound:
                case CFileException::badPath:
                    id = AFX_IDP_FAILED_INVALID_PATH;
                    break;
                case CFileException::accessDenied:
                    id = bWriting ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ;
                    break;
                case CFileException::diskFull:
                    id = AFX_IDP_FAILED_DISK_FULL;
                    break;
                default:
                    break;
                }
            }
        }
    }
    if (text.IsEmpty())
        AfxFormatString1(text, id, name);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
