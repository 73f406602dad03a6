// The window half of the framework: windows, GDI objects, controls,
// dialogs and property sheets. User-interface code includes this header;
// engine code includes Framework.h only.
#pragma once

#include "Framework.h"
#include "AfxGdi.h"
#include "AfxWnd.h"
#include "AfxCtrls.h"
#include "AfxDialog.h"
#include "AfxPropSheet.h"
