// Compiles the contract header once in the library, so a layout change
// fails the build even before a client includes it.
#include "servers/contract/BxContract.h"
