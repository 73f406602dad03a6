/*
 * Checks m_bEditable at each key, so a change takes effect at once.
 */
#include "app/controlcenter/BxSECListBoxEditor.h"

BOOL CBxSECListBoxEditor::OnEditingKey(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_bEditable)
        return FALSE;
    return SECListBoxEditor::OnEditingKey(nChar, nRepCnt, nFlags);
}
