/*
 * Looks up the pair of computer and method in a constant table and copies that row's dialog ids,
 * in order, to the caller's list. Nothing is kept between calls.
 */
#include "app/wizard/WizardSequence.h"

#include "app/wizard/WizardRes.h"

namespace {

struct MethodRun {
    int computer;
    int method;
    UINT pages[6]; // ended by 0
};

// A run shorter than six is filled up with zeros, which end it; the runs of six have no 0 and end
// with the array.
const MethodRun kRuns[] = {
    {0, 0, {IDD_WIZ_ONMACHINE, IDD_WIZ_ON_PREPARE, IDD_WIZ_OLDREADY, IDD_WIZ_ON_FILL, IDD_WIZ_ONDONE}},
    {0, 1, {IDD_WIZ_PPORTQUERY, IDD_WIZ_OP_PREPARE, IDD_WIZ_OLDREADY, IDD_WIZ_OP_FILL, IDD_WIZ_ONDONE}},
    {0, 2, {IDD_WIZ_OFSNAPSHOT, IDD_WIZ_OF_PREPARE, IDD_WIZ_OLDREADY, IDD_WIZ_OFVAN, IDD_WIZ_OF_FILL, IDD_WIZ_OFDONE}},
    {1, 0, {IDD_WIZ_NN_PROGRESS, IDD_WIZ_NDONE}},
    {1, 1, {IDD_WIZ_PPORTQUERY, IDD_WIZ_NP_PROGRESS, IDD_WIZ_NDONE}},
    {1, 2, {IDD_WIZ_NFSNAPSHOT, IDD_WIZ_NF_SNAPSHOT, IDD_WIZ_NFGOTOOLD, IDD_WIZ_NFVAN, IDD_WIZ_NF_UNLOAD, IDD_WIZ_NDONE}},
};

} // namespace

BOOL GetMethodRun(int nComputer, int nMethod, int nPortCount, std::vector<UINT> &pages, BOOL *pbPortZero)
{
    pages.clear();
    if (pbPortZero)
        *pbPortZero = FALSE;
    for (const MethodRun &run : kRuns) {
        if (run.computer != nComputer || run.method != nMethod)
            continue;
        for (UINT id : run.pages) {
            if (id == 0)
                break;
            // One port needs no choosing.
            if (id == IDD_WIZ_PPORTQUERY && nPortCount == 1) {
                // With one port, computer 1 and method 1 give IDD_WIZ_NP_PROGRESS, IDD_WIZ_NDONE;
                // with none or several the port page stays first.
                if (pbPortZero)
                    *pbPortZero = TRUE;
                continue;
            }
            pages.push_back(id);
        }
        return TRUE;
    }
    return FALSE;
}
