// The window half of the framework: windows, GDI objects, controls,
// dialogs and property sheets. User-interface code includes this header;
// engine code includes Framework.h only.
#pragma once

#include "platform/framework/Framework.h"
#include "platform/framework/AfxGdi.h"
#include "platform/framework/AfxWnd.h"
#include "platform/framework/AfxCtrls.h"
#include "platform/framework/AfxDialog.h"
#include "platform/framework/AfxPropSheet.h"
