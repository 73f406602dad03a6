// Included first by every header of the framework's window half. Every
// header is reachable from the one include root, so the build keeps the
// windowless libraries (the engine, the servers, the framework's core and the
// application base) away from windows here: they are compiled with
// TOV_WINDOWLESS (tov_windowless in cmake/Tovanel.cmake), and a window header
// then refuses to compile. The engine reaches the user only through the
// progress sink, the message-box hook and CUIWindowHost.
#pragma once

#ifdef TOV_WINDOWLESS
#error "a windowless library includes a header of the framework's window half"
#endif
