// The window half of the framework: windows, GDI objects, controls,
// dialogs and property sheets. User-interface code includes this header;
// engine code includes Framework.h only.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/Framework.h"
#include "platform/framework/window/AfxCtrls.h"
#include "platform/framework/window/AfxDialog.h"
#include "platform/framework/window/AfxGdi.h"
#include "platform/framework/window/AfxPropSheet.h"
#include "platform/framework/window/AfxWnd.h"
