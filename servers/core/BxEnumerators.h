// Enumerators over a tree's snapshot (as BXTREEINFO or STATSTG records) and
// over a manager's special trees. Each holds a reference to the object that
// owns its container, so the container outlives every enumerator.
#pragma once

#include "platform/comkit/KitUnknown.h"
#include "servers/core/BxChildItem.h"
#include "servers/core/BxSpecialTreeMap.h"

// Implements the COM enumerator methods once over an index, leaving the records to the derived
// class. Next calls Convert for the record at the cursor and Free for those it takes back; Clone
// calls Copy with the present cursor. The derived classes supply the container's size and the
// conversion, and hold plain pointers to the container, which stay valid only through the counted
// reference to its owner.
template <class IEnum, class Record>
class CBxRecordEnum : public CKitObject<IEnum> {
public:
    CBxRecordEnum(const IID &iid, IUnknown *owner, size_t cursor) : m_iid(iid), m_owner(owner), m_cursor(cursor)
    {
        if (m_owner)
            m_owner->AddRef();
    }
    ~CBxRecordEnum() override
    {
        if (m_owner)
            m_owner->Release();
    }

    STDMETHODIMP Next(ULONG celt, Record *records, ULONG *fetched) override
    {
        // COM lets the count pointer be null only when one record is asked for.
        if (!records || (celt != 1 && !fetched))
            return E_POINTER;
        if (fetched)
            *fetched = 0;
        if (!m_owner)
            return E_FAIL;
        ULONG done = 0;
        for (; done < celt && m_cursor < GetCount(); ++done) {
            // Convert must leave nothing allocated when it fails, since only the earlier records
            // are freed. Starting at 2 and asking for 3, a failure on the third finds done at 2
            // and the cursor at 4; both records are freed and the cursor is 2 again.
            HRESULT hr = Convert(m_cursor, &records[done]);
            if (FAILED(hr)) {
                // The records taken back are not fetched: the cursor
                // returns to them.
                m_cursor -= done;
                while (done > 0)
                    Free(&records[--done]);
                return hr;
            }
            ++m_cursor;
        }
        if (fetched)
            *fetched = done;
        // Asking for 3 with 2 left fills 2 and returns S_FALSE.
        return done == celt ? S_OK : S_FALSE;
    }

    STDMETHODIMP Skip(ULONG celt) override
    {
        // The rest is worked out first, so a huge celt cannot push the cursor past the end. With 5
        // records and the cursor at 3, skipping 4 stops at 5 with S_FALSE.
        size_t left = m_cursor < GetCount() ? GetCount() - m_cursor : 0;
        if (celt > left) {
            m_cursor += left;
            return S_FALSE;
        }
        m_cursor += celt;
        return S_OK;
    }

    STDMETHODIMP Reset() override
    {
        m_cursor = 0;
        return S_OK;
    }

    STDMETHODIMP Clone(IEnum **out) override
    {
        if (!out)
            return E_POINTER;
        return KitHandOut(Copy(m_cursor), S_OK, m_iid, reinterpret_cast<void **>(out));
    }

protected:
    void *FindInterface(REFIID iid) override { return IsEqualIID(iid, m_iid) ? static_cast<IEnum *>(this) : nullptr; }
    virtual size_t GetCount() const = 0;
    virtual HRESULT Convert(size_t index, Record *record) = 0;
    virtual void Free(Record *record) = 0;
    virtual CBxRecordEnum *Copy(size_t cursor) = 0;

    IUnknown *Owner() const { return m_owner; }
    const IID &Iid() const { return m_iid; }

private:
    // Kept by reference, so the id passed in must outlive the enumerator, as the IID_ constants
    // do.
    const IID &m_iid;
    IUnknown *m_owner;
    size_t m_cursor;
};

// An enumerator over a tree's snapshot, each child converted by ToRecord.
template <class IEnum, class Record, HRESULT (*ToRecord)(const CBxChildItem &, Record *), void (*FreeRecord)(Record *)>
class CBxChildEnum : public CBxRecordEnum<IEnum, Record> {
public:
    CBxChildEnum(const IID &iid, IUnknown *owner, const CBxChildList *children, size_t cursor = 0)
        : CBxRecordEnum<IEnum, Record>(iid, owner, cursor), m_children(children)
    {
    }

protected:
    size_t GetCount() const override { return m_children ? m_children->size() : 0; }
    HRESULT Convert(size_t index, Record *record) override { return ToRecord(*(*m_children)[index], record); }
    void Free(Record *record) override { FreeRecord(record); }
    CBxRecordEnum<IEnum, Record> *Copy(size_t cursor) override
    {
        // The base depends on template parameters, so its members need this-> to be found. The
        // clone is a plain CBxChildEnum even when made from a class derived from it, so state
        // added there would not be carried over.
        return new (std::nothrow) CBxChildEnum(this->Iid(), this->Owner(), m_children, cursor);
    }

private:
    const CBxChildList *m_children;
};

HRESULT BxChildTreeInfo(const CBxChildItem &item, BXTREEINFO *record);
HRESULT BxChildStatStg(const CBxChildItem &item, STATSTG *record);
void BxFreeStatStg(STATSTG *record);

// The children as BXTREEINFO records (IEnumBxTreeInfo) and as STATSTG
// records (IEnumSTATSTG, mode 0).
class CTreeInfoEnum : public CBxChildEnum<IEnumBxTreeInfo, BXTREEINFO, BxChildTreeInfo, BxFreeTreeInfo> {
public:
    CTreeInfoEnum(IUnknown *owner, const CBxChildList *children) : CBxChildEnum(IID_IEnumBxTreeInfo, owner, children) {}
};

class CStatStgEnum : public CBxChildEnum<IEnumSTATSTG, STATSTG, BxChildStatStg, BxFreeStatStg> {
public:
    CStatStgEnum(IUnknown *owner, const CBxChildList *children) : CBxChildEnum(IID_IEnumSTATSTG, owner, children) {}
};

class CSpecialTreeEnum : public CBxRecordEnum<IEnumSpecialBxTrees, SPECIALBXTREE> {
public:
    CSpecialTreeEnum(IUnknown *owner, const CBxSpecialTreeMap *map, size_t cursor = 0);

protected:
    size_t GetCount() const override;
    HRESULT Convert(size_t index, SPECIALBXTREE *record) override;
    void Free(SPECIALBXTREE *record) override;
    CBxRecordEnum *Copy(size_t cursor) override;

private:
    const CBxSpecialTreeMap *m_map;
};
