// CBxSECListBoxEditor: the toolkit's in-place list editor with a switch
// that turns its keys off, for lists that are only looked at.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/toolkit/SECListBoxEditor.h"

class CBxSECListBoxEditor : public SECListBoxEditor {
public:
    CBxSECListBoxEditor() : m_bEditable(TRUE) {}

    // While FALSE no key edits the list; the list box handles them as usual.
    BOOL OnEditingKey(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    BOOL m_bEditable;
};
