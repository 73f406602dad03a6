// The framework's sockets: the event-driven socket, the blocking socket
// that keeps messages flowing while it waits, and the socket as a file.
#pragma once

#include "platform/framework/sockets/AfxAsyncSocket.h"
#include "platform/framework/sockets/AfxSocket.h"
#include "platform/framework/sockets/AfxSocketFile.h"
