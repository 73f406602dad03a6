// The class factory of one entry of a module's class table.
#pragma once

#include "platform/comkit/KitModule.h"
#include "platform/comkit/KitUnknown.h"

class CKitClassFactory : public CKitObject<IClassFactory> {
public:
    explicit CKitClassFactory(const KitClass *entry) : m_entry(entry) {}

    STDMETHODIMP CreateInstance(IUnknown *outer, REFIID iid, void **ppv) override;
    STDMETHODIMP LockServer(BOOL lock) override;

protected:
    void *FindInterface(REFIID iid) override;

private:
    const KitClass *m_entry;
};
