// CCStringHelper: the display form of a single pattern in the rule-set
// editor. A pattern that blanks would hide, or that looks quoted itself,
// is shown in double quotes; what the user types is read back without them.
// The rule dialog and the name list take it as a base.
#pragma once

#include "platform/framework/Framework.h"

class CCStringHelper {
public:
    // Longer than one character, beginning and ending with a double quote.
    static BOOL IsQuoted(LPCSTR text);
    // In quotes when empty, when trimming blanks would change it, or when
    // it is quoted itself; else unchanged.
    static CString QuoteIfNeeded(LPCSTR text);
    // Without its first and last character when quoted; else unchanged.
    static CString Unquote(LPCSTR text);
};
