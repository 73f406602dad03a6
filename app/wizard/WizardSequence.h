// The runs of pages the wizard appends when the user has chosen the
// computer and the transfer method, as dialog ids, in order. No windows:
// the table alone.
#pragma once

#include <windows.h>

#include <vector>

// The computer choice (0 old, 1 new) and the method (0 network, 1 parallel
// cable, 2 files). With exactly one parallel port the port page is left
// out and *pbPortZero says that the cable pages use port 0. FALSE (and no
// pages) for a computer or a method that has no run.
BOOL GetMethodRun(int nComputer, int nMethod, int nPortCount, std::vector<UINT> &pages, BOOL *pbPortZero);
