// CArcHelper: the base of every reader and writer of the program's files and
// transfers. It opens the channel (a file, spanned over volumes unless the
// span flag is cleared; a network or cable channel), writes or checks the
// 9-byte header (signature, version, compressed flag), puts the compressing
// stream in between when the content is compressed, gives the subclass's
// Body a buffered archive, closes or aborts the channel, and turns any
// failure into exactly one message box.
//
// A subclass sets its file type and overrides Body:
//
//     class CRuleSetArcHelper : public CArcHelper {
//     public:
//         CRuleSetArcHelper() : CArcHelper(g_arcTypeRuleSet) {}
//         BOOL Body(CArcArchive &ar) override
//         {
//             if (ar.IsStoring()) WriteArcString(ar, m_name); else ReadArcString(ar, m_name);
//             return TRUE;
//         }
//     };
//     helper.StoreToFile(path);   // or LoadFromFile, StoreToNetwork, ...
//
// Body raises the framework's exceptions or CBxException on failure (the
// helper reports them) or returns 0 after telling the user itself.
#pragma once

#include "engine/archive/ArcArchive.h"
#include "engine/archive/ArcFileType.h"

#include <vector>

class CDataSocket;
class CParallelPort;
class CSpanFile;

class CArcHelper {
public:
    explicit CArcHelper(const CArcFileType &type);
    virtual ~CArcHelper();

    // A plain file opened with the flags, inside a CSpanFile when the span
    // flag is set; null with *pError filled in on failure.
    virtual CFile *OpenFile(LPCSTR lpszName, UINT nOpenFlags, CFileException *pError);
    // Serialises the payload; nonzero on success. The base has none.
    virtual BOOL Body(CArcArchive &ar);
    virtual BOOL ReadHeader(CFile *pFile, CString &strError);
    virtual BOOL CheckSignature(DWORD dwSignature, CString &strError);
    virtual BOOL CheckVersion(DWORD dwVersion, CString &strError);
    virtual void WriteHeader(CFile *pFile);

    // Opening a channel: the archive, or null after the failure was shown.
    CArcArchive *OpenStoreFile(LPCSTR lpszName);
    CArcArchive *OpenLoadFile(LPCSTR lpszName);
    // Remote channels. pChannel is the channel's file (owned from here on,
    // deleted on failure too): the data socket's file for the network, the
    // cable's file for the cable, which is put inside a CValidateFile here.
    CArcArchive *OpenStoreNetwork(CFile *pChannel);
    CArcArchive *OpenLoadNetwork(CFile *pChannel);
    CArcArchive *OpenStoreCable(CFile *pCable);
    CArcArchive *OpenLoadCable(CFile *pCable);
    // The network at a connected data socket: its file (CDataSocketFile)
    // under the network forms. These four are defined with the network
    // (channels/network), so that the archive layer itself needs only the
    // socket's file.
    CArcArchive *OpenStoreSocket(CDataSocket *pSocket);
    CArcArchive *OpenLoadSocket(CDataSocket *pSocket);
    // The cable at an open port: the port's file inside a CValidateFile.
    // These four are defined with the cable (channels/parallel), so that
    // the archive layer itself needs only the cable's file.
    CArcArchive *OpenStorePort(CParallelPort *pPort);
    CArcArchive *OpenLoadPort(CParallelPort *pPort);
    // Any remote channel, named in messages by lpszChannelName.
    CArcArchive *OpenStoreChannel(CFile *pChannel, LPCSTR lpszChannelName);
    CArcArchive *OpenLoadChannel(CFile *pChannel, LPCSTR lpszChannelName);

    // Whole transfers; nonzero on success.
    BOOL StoreToFile(LPCSTR lpszName);
    BOOL LoadFromFile(LPCSTR lpszName);
    BOOL StoreToNetwork(CFile *pChannel);
    BOOL LoadFromNetwork(CFile *pChannel);
    BOOL StoreToCable(CFile *pCable);
    BOOL LoadFromCable(CFile *pCable);
    BOOL StoreToSocket(CDataSocket *pSocket);
    BOOL LoadFromSocket(CDataSocket *pSocket);
    BOOL StoreToPort(CParallelPort *pPort);
    BOOL LoadFromPort(CParallelPort *pPort);

    // Runs Body over an open archive and closes it; any failure is shown
    // once, and a file that was being stored is deleted with all its
    // volumes.
    BOOL Transfer(CArcArchive *pArchive, LPCSTR lpszName, BOOL bRemote, BOOL bStoring);
    BOOL TransferStore(CArcArchive *pArchive, LPCSTR lpszName, BOOL bRemote);
    BOOL TransferLoad(CArcArchive *pArchive, LPCSTR lpszName, BOOL bRemote);
    // Closes (flushing everything) or aborts the archive and deletes it and
    // its whole file stack. A failed close is aborted and raises again.
    void CloseArchive(CArcArchive *pArchive, BOOL bAbort);
    // After a failed store to a file: deletes every volume written.
    void DeleteStoredFiles();

    CArcArchive *CreateStoreArchive(CFile *pFile);
    CArcArchive *CreateLoadArchive(CFile *pFile, BOOL bIsFile);
    void ReportHeaderError(LPCSTR lpszText);
    // One message box for a failure of a transfer (nothing for the user
    // exception). nDefaultID is 61696-61698.
    static void ReportTransferError(LPCSTR lpszName, CException *pException, BOOL bWriting, UINT nDefaultID,
                                    BOOL bRemote);
    // Exactly nCount bytes from the file; fewer raise CBxException
    // "Unexpected end of file".
    static void ReadRaw(CFile *pFile, void *lpBuf, UINT nCount);

    // Loading: TRUE when no byte follows what the payload has read. A file
    // knows where it ends (a spanned one at the end of its current volume:
    // no disk is asked for); a network or cable channel ends when the other
    // side says so, and always gives TRUE.
    BOOL IsAtEndOfFile(CArcArchive &ar);

    BOOL IsCompressed() const { return m_bCompress; }
    const CArcFileType &GetFileType() const { return m_type; }

    // The volume size of spanned files ("Max File Size"); 0 is refused
    // (FALSE, the size stays).
    static BOOL SetMaxFileSize(DWORD dwSize);
    static DWORD GetMaxFileSize();

    // After reading, the signature and version read.
    CArcFileType m_type;
    BOOL m_bCompress;
    BOOL m_bSpan;

protected:
    BOOL StoreToRemote(CFile *pChannel, UINT nNameID, BOOL bCable);
    BOOL LoadFromRemote(CFile *pChannel, UINT nNameID, BOOL bCable);
    // Loading over the cable: takes what the writer still sends up to the
    // end of its stream, so that every block it sent gets its reply.
    void TakeRestOfCableTransfer(CFile *pFile);
    // Deletes a file stack, remembering first which volumes were written.
    void DeleteFileStack(CFile *pFile);

    CString m_strName;             // the channel's name in messages
    BOOL m_bRemote;
    BOOL m_bCable;                 // the channel is the cable
    CSpanFile *m_pSpan;            // the spanned file under the stack of a file channel
    std::vector<CString> m_stored; // files written by the current store
};
