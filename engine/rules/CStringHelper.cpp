/*
 * Wraps patterns in double quotes so that Unquote gives back exactly the text that QuoteIfNeeded
 * received.
 */
#include "engine/rules/CStringHelper.h"

#include <string.h>

BOOL CCStringHelper::IsQuoted(LPCSTR text)
{
    size_t n = strlen(text);
    return n > 1 && text[0] == '"' && text[n - 1] == '"';
}

CString CCStringHelper::QuoteIfNeeded(LPCSTR text)
{
    CString trimmed(text);
    trimmed.Trim();
    if (*text == '\0' || trimmed != text || IsQuoted(text))
        return CString("\"") + text + "\"";
    return CString(text);
}

CString CCStringHelper::Unquote(LPCSTR text)
{
    if (!IsQuoted(text))
        return CString(text);
    // IsQuoted ensures two characters, so the count is never negative; "" yields empty text.
    return CString(text + 1, static_cast<int>(strlen(text)) - 2);
}
