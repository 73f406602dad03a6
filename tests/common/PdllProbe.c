/* A tiny library for the lazily-loaded-library tests: two builds that
   differ only in the value they return. */
__declspec(dllexport) int ProbeValue(void) { return PROBE_VALUE; }
