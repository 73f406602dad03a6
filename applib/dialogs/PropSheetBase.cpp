#include "applib/dialogs/PropSheetBase.h"

template class CPropSheetBaseT<CPropertySheet>;

IMPLEMENT_DYNAMIC(CPropSheetBase, CPropertySheet)

namespace {
// The structure size the programs were built with: the metrics before the
// padded border width was added.
const UINT kNonClientMetricsSize = 340;
} // namespace

BOOL AfxCreateBoldMessageFont(CFont &font, int nPoints)
{
    NONCLIENTMETRICSA ncm;
    memset(&ncm, 0, sizeof ncm);
    ncm.cbSize = kNonClientMetricsSize;
    if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &ncm, 0))
        return FALSE;
    LOGFONTA lf = ncm.lfMessageFont;
    lf.lfWeight = FW_BOLD;
    HDC hdc = ::GetDC(nullptr);
    lf.lfHeight = ::GetDeviceCaps(hdc, LOGPIXELSY) * nPoints / -72;
    ::ReleaseDC(nullptr, hdc);
    return font.CreateFontIndirect(&lf);
}

void CBxPalMsgHandler::SetPalette(CPalette *pPalette)
{
    m_pLastPalette = pPalette;
    CPalMsgHandler::SetPalette(pPalette);
}
