// CEncodeShortNames: marks every path of a text that is written (partly) in
// short 8.3 form and stores it in long form, so that the other computer can
// give it its own short form again. The encoded text is a run of segments:
// a kind byte (0 literal text, 1 path; plus 0x80 when more segments follow),
// the characters and a zero.
#pragma once

#include "engine/tasks/services/Converter.h"
#include "engine/tasks/services/PathMap.h"
#include "engine/tasks/services/PathName.h"

class CEncodeShortNames : public CConverter, public CPathName {
public:
    enum { segText = 0x00, segPath = 0x01, segMore = 0x80 };

    CEncodeShortNames();

    int ConvertPath(LPCSTR pszPath, int nLength, LPSTR pszOut, int nOutSize) override;
    using CPathName::ConvertPath;
    void WriteText(LPCSTR pszText, int nLength, BOOL bLast, CStlOutBufA &os) override;
    void WritePath(LPCSTR pszPath, BOOL bLast, CStlOutBufA &os) override;

    // Encodes a text (Convert with the segment writers).
    BOOL Encode(LPCSTR pszText, CStlOutBufA &os) { return Convert(pszText, os); }

    // Reads the segments at rpCursor (never past pEnd), maps their paths
    // through pMap (may be null) and gives path segments this disk's short
    // form; writes the text and a zero and moves the cursor past the
    // segments. FALSE on a damaged segment run or a failed stream.
    BOOL Decode(const BYTE *&rpCursor, const BYTE *pEnd, CStlOutBufA &os, const CPathMap *pMap);

private:
    void WriteSegment(BYTE kind, LPCSTR pszText, int nLength, BOOL bLast, CStlOutBufA &os);
};
