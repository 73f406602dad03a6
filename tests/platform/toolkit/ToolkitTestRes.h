// Resources of the toolkit tests.
#define IDR_MAIN 128
#define IDS_PANE 135
#define ID_ONE 100
#define ID_TWO 101
