// Points one imported function of a loaded module elsewhere for the life of
// the object, by rewriting the module's import address table slot. Tests
// use it to give a server DLL the answers of a system that this test
// computer cannot give (Windows' refusals for a user without rights).
#pragma once

#include <windows.h>

#include <string.h>

namespace tov {

class ImportPatch {
public:
    // function as imported by module from library (say "kernel32.dll").
    ImportPatch(HMODULE module, const char *library, const char *function, void *replacement)
    {
        if (module)
            m_slot = FindSlot(reinterpret_cast<BYTE *>(module), library, function);
        if (m_slot)
            m_original = Swap(replacement);
    }
    ~ImportPatch()
    {
        if (m_slot)
            Swap(m_original);
    }
    ImportPatch(const ImportPatch &) = delete;
    ImportPatch &operator=(const ImportPatch &) = delete;

    bool IsActive() const { return m_slot != nullptr; }

private:
    static void **FindSlot(BYTE *base, const char *library, const char *function)
    {
        auto *dos = reinterpret_cast<IMAGE_DOS_HEADER *>(base);
        auto *nt = reinterpret_cast<IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY &dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (!dir.VirtualAddress)
            return nullptr;
        for (auto *desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + dir.VirtualAddress); desc->Name;
             ++desc) {
            if (lstrcmpiA(reinterpret_cast<char *>(base + desc->Name), library) != 0 || !desc->OriginalFirstThunk)
                continue;
            auto *names = reinterpret_cast<IMAGE_THUNK_DATA *>(base + desc->OriginalFirstThunk);
            auto *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + desc->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                auto *byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
                if (strcmp(reinterpret_cast<char *>(byName->Name), function) == 0)
                    return reinterpret_cast<void **>(&slots->u1.Function);
            }
        }
        return nullptr;
    }
    void *Swap(void *to)
    {
        DWORD old = 0;
        VirtualProtect(m_slot, sizeof *m_slot, PAGE_READWRITE, &old);
        void *was = *m_slot;
        *m_slot = to;
        VirtualProtect(m_slot, sizeof *m_slot, old, &old);
        return was;
    }

    void **m_slot = nullptr;
    void *m_original = nullptr;
};

} // namespace tov
