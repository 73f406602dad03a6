// The window half of the framework: windows, GDI objects, controls,
// dialogs, property sheets, frames, bars, documents, views and splitters.
// User-interface code includes this header;
// engine code includes Framework.h only.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/Framework.h"
#include "platform/framework/window/AfxControlBar.h"
#include "platform/framework/window/AfxCtrls.h"
#include "platform/framework/window/AfxDialog.h"
#include "platform/framework/window/AfxDocManager.h"
#include "platform/framework/window/AfxDocTemplate.h"
#include "platform/framework/window/AfxDocument.h"
#include "platform/framework/window/AfxFileDialog.h"
#include "platform/framework/window/AfxFrameWnd.h"
#include "platform/framework/window/AfxGdi.h"
#include "platform/framework/window/AfxMDIChildWnd.h"
#include "platform/framework/window/AfxMDIFrameWnd.h"
#include "platform/framework/window/AfxPropSheet.h"
#include "platform/framework/window/AfxSplitterWnd.h"
#include "platform/framework/window/AfxStatusBar.h"
#include "platform/framework/window/AfxToolBar.h"
#include "platform/framework/window/AfxView.h"
#include "platform/framework/window/AfxWnd.h"
