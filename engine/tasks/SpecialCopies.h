// The special copies of the unload (a journal leaf with action 4 and a
// special-copy kind, engine/snapshot/NodeFlags.h) and the plain copy they
// fall back on:
//
//   1 Merge INI          a disk file merged key by key into the existing one
//   2 Overwrite WordPad  the value written only over WordPad's own or none
//   3 Fix IsInstalled    a plain copy; a copied 0 sets "DontAsk" = 2 beside it
//   4 Screen Saver       not written: the old screen saver is applied at the end
//   5 Orbelin Flags      an enabled start-up entry arrives disabled and marked
//   6 Resolve Location   a plain copy of the text the fill converted
//   7 Resolve Shortcut   a plain copy, then the shortcut's paths mapped
//   8 MSI Feature        (subtrees, CChangeTree::FixInstallerFeature)
//
// A kind that does not apply to the leaf's tree type, and any other kind,
// is a plain copy.
#pragma once

#include "platform/framework/Framework.h"

class CChangeExecContext;
class CChangeLeaf;
class CLeafUndoRecorder;
class COpenItem;
class CProgressStep;

enum {
    SPECIAL_MERGE_INI = 1,
    SPECIAL_WORDPAD = 2,
    SPECIAL_FIX_INSTALLED = 3,
    SPECIAL_SCREEN_SAVER = 4,
    SPECIAL_ORBELIN_FLAGS = 5,
    SPECIAL_RESOLVE_LOCATION = 6,
    SPECIAL_RESOLVE_SHORTCUT = 7,
    SPECIAL_MSI_FEATURE = 8,
};

// Action 3 from the van: the undo record, the leaf made with the van's
// property block and its data stored; TRUE when it was carried out.
BOOL CopyLeafFromVan(CChangeLeaf &leaf, CChangeExecContext &ctx, CProgressStep &step, COpenItem *pTargetParent,
                     CLeafUndoRecorder &recorder);
// Action 4 from the van, by the leaf's kind.
BOOL CopyLeafSpecially(CChangeLeaf &leaf, CChangeExecContext &ctx, CProgressStep &step, COpenItem *pTargetParent,
                       CLeafUndoRecorder &recorder);
// Merges the INI file at the temporary path into the leaf's file on the new
// computer under the running task's rule set.
BOOL MergeIniFile(CChangeLeaf &leaf, CChangeExecContext &ctx, LPCSTR lpszTempPath);
