// A system library loaded at its first use, whose procedure addresses are
// looked up once and kept. One subclass per library: it names the library in
// its constructor and offers one wrapper per procedure (see PDLL_PROC).
#pragma once

#include <windows.h>

class PDLL {
public:
    PDLL();
    // Not virtual: subclasses are statics or members, never deleted through PDLL.
    ~PDLL();
    PDLL(const PDLL &) = delete;
    PDLL &operator=(const PDLL &) = delete;

    // Refused (FALSE) while the library is loaded.
    BOOL SetFileName(const char *name);
    const char *GetFileName() const { return m_name; }
    // Loads once; a failed load is not retried until SetFileName or Free.
    BOOL Load();
    // Unloads and forgets every resolved procedure, so that a later load
    // never calls an address of the unloaded image.
    void Free();
    BOOL IsLoaded() const { return m_module != nullptr; }
    HMODULE GetModule() const { return m_module; }

protected:
    // Forget every procedure address the subclass has resolved.
    virtual void ResetProcs() = 0;
    // The address of a procedure, looked up at the first call only.
    FARPROC Resolve(BYTE &resolved, FARPROC &address, const char *procName);

private:
    void Unload();

    char *m_name;
    HMODULE m_module;
    BOOL m_tried;
};

// Declares one procedure of a PDLL subclass: its resolved flag, its cached
// address and a wrapper with the procedure's own name that returns 0 when
// the library or the procedure is missing. ResetProcs clears it with
// PDLL_RESET(name).
#define PDLL_PROC(ret, conv, name, params, args) PDLL_PROC_AS(ret, conv, name, #name, params, args)
// The same for a procedure that the library exports by ordinal only; the
// wrapper takes the name given.
#define PDLL_ORDINAL_PROC(ret, conv, name, ordinal, params, args)                                 \
    PDLL_PROC_AS(ret, conv, name, MAKEINTRESOURCEA(ordinal), params, args)
// A wrapper named `name` for the procedure that `lookup` (a name or an
// ordinal) finds.
#define PDLL_PROC_AS(ret, conv, name, lookup, params, args)                                       \
    BYTE m_resolved_##name = 0;                                                                    \
    FARPROC m_proc_##name = nullptr;                                                               \
    ret name params                                                                                \
    {                                                                                              \
        if (!Load())                                                                               \
            return 0;                                                                              \
        typedef ret(conv * Proc_##name) params;                                                    \
        Proc_##name proc = reinterpret_cast<Proc_##name>(                                          \
            reinterpret_cast<void *>(Resolve(m_resolved_##name, m_proc_##name, lookup)));         \
        return proc ? proc args : 0;                                                               \
    }
#define PDLL_RESET(name) (m_resolved_##name = 0, m_proc_##name = nullptr)
