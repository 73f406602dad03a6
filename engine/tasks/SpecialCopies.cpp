/*
 * Carries out journal leaves whose value needs more than a straight transfer, together with the
 * plain copy used otherwise. CopyLeafSpecially picks the route by kind and, for some kinds, by
 * tree type. A route first writes its undo record, then takes the property block and the data
 * field from the van in that order, or passes over them. The undo recorder, the context's running
 * state and the context's buffer are shared by the steps. FixInstallerFeature stands apart: it
 * reads no van and works straight on the registry.
 */
#include "engine/tasks/SpecialCopies.h"

#include "engine/tasks/ChangeList.h"
#include "engine/tasks/LeafUndoRecorder.h"
#include "engine/tasks/MergeIniTask.h"
#include "engine/tasks/Task.h"

#include "engine/journal/ChangeExecContext.h"
#include "engine/journal/ChangeJournal.h"
#include "engine/journal/ChangeLeaf.h"
#include "engine/journal/ChangeNodes.h"
#include "engine/journal/ChangeRecord.h"
#include "engine/journal/ChangeTree.h"
#include "engine/snapshot/DiskTreeType.h"
#include "engine/snapshot/OpenItem.h"
#include "engine/snapshot/TreeBranch.h"

#include "engine/tasks/services/PathHelpers.h"
#include "engine/tasks/services/ProgressScope.h"

#include "common/RegKeyPath.h"
#include "orbelin/OrbelinRecords.h"

#include <string.h>

#include <memory>

namespace {

const REGSAM kKeyAccess = 15; // query, set, create subkey, enumerate
const char kWordPadClass[] = "Wordpad.Document.1";
const char kUninstallKey[] = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%s";

CTreeBranch *TargetOf(CChangeLeaf &leaf)
{
    CChangeJournal *journal = leaf.GetJournal();
    return journal ? journal->GetTargetBranch() : nullptr;
}

DWORD TypeIdOf(CChange &change)
{
    CChangeJournal *journal = change.GetJournal();
    CTreeType *type = journal ? journal->GetTreeType() : nullptr;
    return type ? type->GetTypeId() : 0;
}

// The leaf as it is on the new computer, or null.
COpenItem *OpenTarget(CChangeLeaf &leaf, COpenItem *pTargetParent)
{
    CTreeBranch *target = TargetOf(leaf);
    return target ? target->OpenItem(pTargetParent, leaf) : nullptr;
}

// The property block and the data field of a leaf that is not written.
void SkipBlobAndData(CChangeLeaf &leaf, CChangeExecContext &ctx, CProgressStep &step)
{
    // The data field lies behind the property block, so it is passed over only once the block is.
    if (CChangeRecord::SkipBlob(ctx))
        leaf.SkipData(ctx, step);
}

// A leaf made from the van, its value read into the buffer, changed by
// the kind and written back (kinds 3 and 5); rbZero tells whether the first
// 32-bit word of a value of at least 4 bytes is 0.
template <class CHANGE>
BOOL CopyThroughBuffer(CChangeLeaf &leaf, CChangeExecContext &ctx, CProgressStep &step, COpenItem *pTargetParent,
                       CLeafUndoRecorder &recorder, CHANGE change)
{
    recorder.BeginUndo(NODE_ACTION_DELETE);
    BOOL ok = TRUE;
    if (!ctx.IsRunning())
        return ok;
    std::unique_ptr<COpenItem> item(leaf.CreateFromVan(ctx, pTargetParent));
    if (!item) {
        // The failed creation leaves the data field unread. It is passed over so that the van
        // stands at the end of this leaf for whatever comes next.
        if (ctx.IsRunning())
            leaf.SkipData(ctx, step);
        return FALSE;
    }
    // Marked as soon as the leaf exists and before its value is written, so a failure in the
    // writing is already covered by the undo record.
    recorder.MarkCreated();
    DWORD length = 0;
    ok = leaf.ReadDataToBuffer(ctx, leaf.GetSize(), length);
    if (ok) {
        // The change works in place and cannot alter the length: as many bytes are written back as
        // were read.
        change(ctx.GetBuffer(), length);
        ok = leaf.WriteBuffer(ctx, *item, length);
    }
    // Closed before After runs, because After may open the same registry key through a handle of
    // its own.
    item.reset();
    if (ok && ctx.IsRunning())
        ok = change.After(ctx);
    // Counted in one go, and also when the write failed, so the progress keeps pace with the van.
    if (ctx.IsRunning())
        step.AddBytes(leaf.GetSize());
    return ok;
}

// Kind 3: a copied 0 also answers the installer's question for good.
struct FixInstalled {
    CChangeLeaf *pLeaf;
    BOOL bZero;
    void operator()(BYTE *pData, DWORD dwLength)
    {
        // Starting at 1 makes a value shorter than 4 bytes count as not zero. The bytes 00 00 00
        // 00 set bZero, while 00 00 alone leaves it FALSE.
        DWORD first = 1;
        if (dwLength >= sizeof first)
            memcpy(&first, pData, sizeof first);
        bZero = first == 0;
    }
    BOOL After(CChangeExecContext &)
    {
        if (!bZero)
            return TRUE;
        // The key the value lies in, below the target branch; the value
        // name itself may hold a "\".
        CTreeBranch *target = TargetOf(*pLeaf);
        const CString key = pLeaf->GetParent() ? ChangePathBelowBranch(*pLeaf->GetParent())
                                               : CString(pLeaf->GetParentPath());
        if (!target)
            return TRUE;
        CRegKeyPath path;
        if (path.Open(target->BuildPath(key), kKeyAccess)) {
            const DWORD dontAsk = 2;
            path.SetValue("DontAsk", REG_DWORD, sizeof dontAsk, &dontAsk);
        }
        // Not recorded in the undo van and never reported.
        return TRUE;
    }
};

// Kind 5: an enabled start-up entry arrives disabled, and the unload then
// registers the start-up manager.
struct DisableStartupEntry {
    BOOL bDisabled;
    void operator()(BYTE *pData, DWORD dwLength)
    {
        bDisabled = FALSE;
        // An empty value has no first byte to change; it is written back empty and counts as not
        // disabled.
        if (dwLength == 0)
            return;
        bool disabled = false;
        // Only the first byte is replaced; the rest of the value goes over as it was.
        pData[0] = OrbelinMigratedFlagsByte(pData[0], &disabled);
        bDisabled = disabled;
    }
    BOOL After(CChangeExecContext &ctx)
    {
        // Set here and never cleared, so one disabled entry is enough, however many others follow.
        if (bDisabled)
            ctx.m_bStartupDisabled = TRUE;
        return TRUE;
    }
};

// Kind 2: the new computer's value is WordPad's own document class.
BOOL IsWordPadClass(CChangeExecContext &ctx, COpenItem &item)
{
    const BXTREEINFO *info = item.GetInfo();
    const ULONG length = sizeof kWordPadClass; // the text and its zero
    BYTE *buffer = ctx.GetBuffer();
    // The class name has 18 characters, so only a value of exactly 19 bytes is worth reading. The
    // text is read into the context's buffer, so this test has to come before any van data is
    // placed there. Every failure answers FALSE, which makes the caller keep the existing value.
    if (!info || info->cbSize.QuadPart != length || !buffer || ctx.GetBufferSize() < length || !item.GetLeaf())
        return FALSE;
    IStream *stream = nullptr;
    if (FAILED(item.GetLeaf()->QueryInterface(IID_IStream, reinterpret_cast<void **>(&stream))) || !stream)
        return FALSE;
    ULONG got = 0;
    const BOOL read = SUCCEEDED(stream->Read(buffer, length, &got)) && got == length;
    stream->Release();
    // The zero in the last byte is tested first, since the comparison would otherwise run on past
    // the 19 bytes read.
    return read && buffer[length - 1] == 0 && lstrcmpiA(reinterpret_cast<LPCSTR>(buffer), kWordPadClass) == 0;
}

// The system's temporary folder (at most 259 characters) and a new file in
// it; removed, whatever its attributes, when the object dies.
class CTempIniFile {
public:
    CTempIniFile()
    {
        char folder[MAX_PATH];
        const DWORD n = GetTempPathA(sizeof folder, folder);
        char path[MAX_PATH];
        // A result of 260 or more is the size GetTempPathA would need, not the length of a path it
        // wrote. With 0 as its number, GetTempFileNameA also creates the file, which reserves the
        // name until the leaf is written there.
        if (n && n < 260 && GetTempFileNameA(folder, "INI", 0, path)) {
            m_strFolder = folder;
            m_strPath = path;
            // "C:\Temp\" becomes "C:\Temp", while "C:\" with its 3 characters keeps the backslash
            // that makes it a root.
            if (m_strFolder.GetLength() > 3 && m_strFolder[m_strFolder.GetLength() - 1] == '\\')
                m_strFolder = m_strFolder.Left(m_strFolder.GetLength() - 1);
        }
    }
    ~CTempIniFile()
    {
        if (m_strPath.IsEmpty())
            return;
        // The van's property block may have made it read-only.
        SetFileAttributesA(m_strPath, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(m_strPath);
    }
    BOOL IsMade() const { return !m_strPath.IsEmpty(); }
    const CString &GetPath() const { return m_strPath; }
    const CString &GetFolder() const { return m_strFolder; }
    CString GetName() const { return m_strPath.Mid(m_strPath.ReverseFind('\\') + 1); }

private:
    CString m_strFolder;
    CString m_strPath;
};

// Kind 1.
BOOL MergeIniLeaf(CChangeLeaf &leaf, CChangeExecContext &ctx, CProgressStep &step, COpenItem *pTargetParent,
                  CLeafUndoRecorder &recorder)
{
    // Opened only to learn whether the file is there, and closed at once, before the undo record
    // and the merge turn to the same file.
    std::unique_ptr<COpenItem> existing(OpenTarget(leaf, pTargetParent));
    const BOOL exists = existing != nullptr;
    existing.reset();
    // The undo van keeps the old file whole (or deletes the new one).
    recorder.BeginUndo(NODE_ACTION_DELETE);
    if (!ctx.IsRunning())
        return TRUE;
    const BYTE *block;
    DWORD size;
    if (!CChangeRecord::ReadBlob(ctx, block, size))
        return FALSE;
    CTreeBranch *target = TargetOf(leaf);
    // Declared before the item: destruction runs in reverse order, so on an early return the open
    // file is closed before the temporary one is deleted.
    std::unique_ptr<CTempIniFile> temp(exists ? new CTempIniFile : nullptr);
    std::unique_ptr<COpenItem> item;
    // An existing file sends the van's data to the temporary file. With no existing file the leaf
    // is created in its final place and needs no merge. If the file exists but no temporary file
    // could be made, there is no item, and the leaf fails with the existing file untouched.
    if (temp && temp->IsMade() && target)
        item.reset(target->CreateLeafAt(temp->GetName(), temp->GetFolder(), size, block));
    else if (!exists && target)
        item.reset(target->CreateItem(pTargetParent, leaf, size, block));
    if (!item) {
        if (ctx.IsRunning())
            leaf.SkipData(ctx, step);
        return FALSE;
    }
    // What a failed merge changed is put back from the undo record; without
    // one the existing file is never deleted for it.
    if (!temp || ctx.GetUndoOutput())
        recorder.MarkCreated();
    BOOL ok = leaf.StoreData(ctx, *item, step);
    // Closed here so that the merge can open the temporary file by its path, with all its data
    // written.
    item.reset();
    if (temp && ok && ctx.IsRunning())
        ok = MergeIniFile(leaf, ctx, temp->GetPath());
    return ok;
}

BOOL ResolveShortcut(CChangeLeaf &leaf, CChangeExecContext &ctx, CProgressStep &step, COpenItem *pTargetParent,
                     CLeafUndoRecorder &recorder)
{
    // The item made inside is closed when the call returns, so the shortcut can then be opened
    // again by its location.
    const BOOL ok = CopyLeafFromVan(leaf, ctx, step, pTargetParent, recorder);
    CChangeJournal *journal = leaf.GetJournal();
    if (ok && ctx.IsRunning() && journal && journal->GetPathMap())
        CDiskTreeType::FixShortcutPaths(*journal->GetPathMap(), leaf.GetLocation());
    // The mapping has no part in the result: a shortcut that was copied counts as carried out
    // whatever becomes of its paths.
    return ok;
}

} // namespace

BOOL CopyLeafFromVan(CChangeLeaf &leaf, CChangeExecContext &ctx, CProgressStep &step, COpenItem *pTargetParent,
                     CLeafUndoRecorder &recorder)
{
    recorder.BeginUndo(NODE_ACTION_DELETE);
    // TRUE here does not mean that the leaf was copied. A stop is told by the context, so a caller
    // has to look at both.
    if (!ctx.IsRunning())
        return TRUE;
    std::unique_ptr<COpenItem> item(leaf.CreateFromVan(ctx, pTargetParent));
    if (!item) {
        if (ctx.IsRunning())
            leaf.SkipData(ctx, step);
        return FALSE;
    }
    recorder.MarkCreated();
    return leaf.StoreData(ctx, *item, step);
}

BOOL CopyLeafSpecially(CChangeLeaf &leaf, CChangeExecContext &ctx, CProgressStep &step, COpenItem *pTargetParent,
                       CLeafUndoRecorder &recorder)
{
    const DWORD type = TypeIdOf(leaf);
    // A case that ends in break falls through to the plain copy at the end, which also serves kind
    // 6 and unknown kinds.
    switch (NodeSpecialKind(leaf.GetFlags())) {
    case SPECIAL_MERGE_INI:
        if (type == TREETYPE_DISK)
            return MergeIniLeaf(leaf, ctx, step, pTargetParent, recorder);
        break;
    case SPECIAL_WORDPAD: {
        std::unique_ptr<COpenItem> existing(OpenTarget(leaf, pTargetParent));
        if (existing && !IsWordPadClass(ctx, *existing)) {
            // The user's own association stays.
            existing.reset();
            // Nothing will be written, so the undo action is none, yet the leaf's block and data
            // still have to be passed over in the van.
            recorder.WriteUndoAction(leaf.GetFlags(), NODE_ACTION_NONE);
            SkipBlobAndData(leaf, ctx, step);
            return TRUE;
        }
        // Reached when there is no value yet or it is WordPad's own. Leaving the block closes the
        // opened value before the plain copy writes to it.
        break;
    }
    case SPECIAL_FIX_INSTALLED:
        if (type == TREETYPE_REGISTRY)
            return CopyThroughBuffer(leaf, ctx, step, pTargetParent, recorder, FixInstalled{&leaf, FALSE});
        break;
    case SPECIAL_SCREEN_SAVER:
        ctx.m_bScreenSaverSeen = TRUE;
        recorder.WriteUndoAction(leaf.GetFlags(), NODE_ACTION_NONE);
        SkipBlobAndData(leaf, ctx, step);
        return TRUE;
    case SPECIAL_ORBELIN_FLAGS:
        return CopyThroughBuffer(leaf, ctx, step, pTargetParent, recorder, DisableStartupEntry{FALSE});
    case SPECIAL_RESOLVE_SHORTCUT:
        if (type == TREETYPE_DISK)
            return ResolveShortcut(leaf, ctx, step, pTargetParent, recorder);
        break;
    default:
        break;
    }
    return CopyLeafFromVan(leaf, ctx, step, pTargetParent, recorder);
}

BOOL MergeIniFile(CChangeLeaf &leaf, CChangeExecContext &ctx, LPCSTR lpszTempPath)
{
    CChangeJournal *journal = leaf.GetJournal();
    CTreeBranch *location = journal ? journal->GetLocationBranch() : nullptr;
    CChangeList *list = journal ? journal->GetChangeList() : nullptr;
    CTask *task = list ? list->GetTask() : nullptr;
    // A missing list or task only costs the rule set, but without a location branch there is no
    // file to merge into.
    if (!location)
        return FALSE;
    const CString path = leaf.GetPathBelowBranch();
    CString title;
    title.Format("%s: %s", static_cast<LPCSTR>(location->GetName()), static_cast<LPCSTR>(path));
    // Living on the stack, it gives up both opened files on return, before MergeIniLeaf's
    // temporary file is deleted.
    CMergeIniTask merge;
    if (!merge.Init(lpszTempPath, location->BuildPath(path), title, task ? task->GetRuleSet() : nullptr))
        return FALSE;
    CProgressScope scope("Merge INI", nullptr, CProgressScope::modeNone);
    return merge.Apply(ctx, scope);
}

void CChangeTree::FixInstallerFeature()
{
    const CString location = GetLocation();
    const int slash = location.ReverseFind('\\');
    if (slash < 0 || location.Mid(slash + 1).CompareNoCase("Features") != 0)
        return;
    // From "X\Products\CODE\Features", product becomes "X\Products\CODE" and code becomes "CODE".
    // A code that is not 32 characters long ends the work without any change.
    const CString product = location.Left(slash);
    const CString code = product.Mid(product.ReverseFind('\\') + 1);
    CString guid;
    if (code.GetLength() != 32 || !UnpackInstallerGuid(code, guid))
        return;
    CString uninstallPath;
    uninstallPath.Format(kUninstallKey, static_cast<LPCSTR>(guid));
    CRegKeyPath uninstall, properties;
    // The uninstall key is opened first, so InstallProperties is not created when there is nothing
    // to copy into it.
    if (!uninstall.Open(uninstallPath, KEY_QUERY_VALUE) ||
        !properties.CreatePath(product, "InstallProperties", kKeyAccess))
        return;
    // Failures are not reported, and none of this is undone.
    uninstall.LoadValues();
    for (DWORD i = 0; i < uninstall.GetListedValueCount(); ++i) {
        CRegKeyValue *value = uninstall.GetValue(i);
        const BYTE *data = value ? value->GetData() : nullptr;
        // No data with size 0 is an empty value and is copied. No data with another size means the
        // content is not at hand, and the value is passed over.
        if (data || (value && value->GetSize() == 0))
            properties.SetValue(value->GetName(), value->GetType(), value->GetSize(), data);
    }
}
