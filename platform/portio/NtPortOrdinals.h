// The exports of ntport.dll, the port-I/O library of the NT family, by the
// ordinals the program calls, and what each one means. Our stand-in (built
// from NtPort.cpp) exports them with these meanings:
//
//   21  WORD PortLptBase(int lpt)            base address of LPT1-3, 0 when missing
//   13  DWORD PortLastStatus(int reserved)   status of the last call; 0 = success
//   19  BOOL PortSetDirectAccess(int on)     1: the process's own port instructions
//                                            reach the ranges it enables
//   15  BOOL PortEnableRange(WORD, WORD)     grants access to the addresses first-last
//   16  BOOL PortDisableRange(WORD, WORD)    takes it back
//    1  BYTE PortReadByte(WORD port)         the processor's "in" on a granted port
//    2  void PortWriteByte(WORD, BYTE)       the processor's "out"
//   30  DWORD PortTimeoutHint()              the stand-in's own test setting "Timeout"
//                                            (0 when none; a real library lacks it)
//
// A port instruction on an address that was not granted raises the
// privileged-instruction exception, as the processor does.
#pragma once

#include <windows.h>

enum NtPortOrdinal {
    NTPORT_READ_BYTE = 1,
    NTPORT_WRITE_BYTE = 2,
    NTPORT_LAST_STATUS = 13,
    NTPORT_ENABLE_RANGE = 15,
    NTPORT_DISABLE_RANGE = 16,
    NTPORT_SET_DIRECT_ACCESS = 19,
    NTPORT_LPT_BASE = 21,
    NTPORT_TIMEOUT_HINT = 30,
};

// Results of ordinal 13.
enum NtPortStatus {
    NTPORT_OK = 0,
    NTPORT_NO_SUCH_PORT = 1,
    NTPORT_ACCESS_DENIED = 2,
    NTPORT_NOT_DIRECT = 3,
    NTPORT_CABLE_FAILED = 4,
};

typedef BYTE(WINAPI *NTPORT_READ_BYTE_PROC)(WORD wPort);
typedef void(WINAPI *NTPORT_WRITE_BYTE_PROC)(WORD wPort, BYTE bValue);
