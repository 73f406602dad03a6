// Resources of the frame, document and view tests.
#define IDR_MAIN 128
#define IDR_DOC 130
#define IDR_OTHERDOC 131
#define IDR_NOVIEW 132
#define ID_HANDLED 100
#define ID_UNHANDLED 101
#define ID_CHECKED 102
#define ID_RADIO 103
#define ID_RETEXT 104
#define ID_DISABLED 105
#define ID_VIEWCMD 106
#define ID_DOCCMD 107
#define ID_TEMPLATECMD 108
#define ID_APPCMD 109
#define ID_INDICATOR 110
