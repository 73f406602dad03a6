// Resource ids of the framework's own texts and of the standard commands.
// Plain #defines only: the resource compiler reads this file too.
#ifndef TOVANEL_FRAMEWORK_RES_H
#define TOVANEL_FRAMEWORK_RES_H

// The program's own name (each program's string table holds it).
#define AFX_IDS_APP_TITLE 57344
// A frame's message line when nothing is going on, and in help mode.
#define AFX_IDS_IDLEMESSAGE 57345
#define AFX_IDS_HELPMODEMESSAGE 57346

// Windows of a frame: its bars and panes (the first pane is the view, the
// MDI client or the splitter), and the MDI children in the Window menu.
#define ID_SEPARATOR 0
#define AFX_IDW_TOOLBAR 59392
#define AFX_IDW_STATUS_BAR 59393
#define AFX_IDW_DOCKBAR_TOP 59419
#define AFX_IDW_DOCKBAR_LEFT 59420
#define AFX_IDW_DOCKBAR_RIGHT 59421
#define AFX_IDW_DOCKBAR_BOTTOM 59422
#define AFX_IDW_PANE_FIRST 59648
#define AFX_IDW_PANE_LAST 59903
#define AFX_IDM_FIRST_MDICHILD 65280

// Help contexts: a command's help is its id plus HID_BASE_COMMAND, a
// window's (a frame, a bar, a dialog) its resource id plus HID_BASE_RESOURCE.
#define HID_BASE_COMMAND 0x10000
#define HID_BASE_RESOURCE 0x20000

// Standard commands.
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_CLOSE 57602
#define ID_FILE_SAVE 57603
#define ID_FILE_SAVE_AS 57604
#define ID_WINDOW_ARRANGE 57649
#define ID_WINDOW_CASCADE 57650
#define ID_WINDOW_TILE_HORZ 57651
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_HELP_INDEX 57666
#define ID_HELP_FINDER 57667
#define ID_HELP_USING 57668
#define ID_CONTEXT_HELP 57669
#define ID_HELP 57670
#define ID_DEFAULT_HELP 57671
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
#define ID_VIEW_TOOLBAR 59392
#define ID_VIEW_STATUS_BAR 59393
#define ID_VIEW_SMALLICON 59408
#define ID_VIEW_LARGEICON 59409
#define ID_VIEW_LIST 59410
#define ID_VIEW_DETAILS 59411

// File dialog titles.
#define AFX_IDS_OPENFILE 61440
#define AFX_IDS_SAVEFILE 61441
#define AFX_IDS_ALLFILTER 61442
#define AFX_IDS_UNTITLED 61443

// Document prompts.
#define AFX_IDP_INVALID_FILENAME 61696
#define AFX_IDP_FAILED_TO_OPEN_DOC 61697
#define AFX_IDP_FAILED_TO_SAVE_DOC 61698
#define AFX_IDP_FAILED_TO_CREATE_DOC 61700
#define AFX_IDP_FAILED_INVALID_FORMAT 61728
#define AFX_IDP_FAILED_INVALID_PATH 61729
#define AFX_IDP_FAILED_DISK_FULL 61730
#define AFX_IDP_FAILED_ACCESS_READ 61731
#define AFX_IDP_FAILED_ACCESS_WRITE 61732

// Generic exception texts.
#define AFX_IDP_NO_ERROR_AVAILABLE 61740
#define AFX_IDS_NOT_SUPPORTED_EXCEPTION 61741
#define AFX_IDS_MEMORY_EXCEPTION 61742

// File exception texts: AFX_IDP_FILE_NONE + the exception's cause (0-14).
#define AFX_IDP_FILE_NONE 61856
#define AFX_IDP_FILE_GENERIC 61857
#define AFX_IDP_FILE_NOT_FOUND 61858
#define AFX_IDP_FILE_BAD_PATH 61859
#define AFX_IDP_FILE_TOO_MANY_OPEN 61860
#define AFX_IDP_FILE_ACCESS_DENIED 61861
#define AFX_IDP_FILE_INVALID_FILE 61862
#define AFX_IDP_FILE_REMOVE_CURRENT 61863
#define AFX_IDP_FILE_DIR_FULL 61864
#define AFX_IDP_FILE_BAD_SEEK 61865
#define AFX_IDP_FILE_HARD_IO 61866
#define AFX_IDP_FILE_SHARING 61867
#define AFX_IDP_FILE_LOCKING 61868
#define AFX_IDP_FILE_DISKFULL 61869
#define AFX_IDP_FILE_EOF 61870

// Archive exception texts: AFX_IDP_ARCH_NONE + the exception's cause (0-7).
#define AFX_IDP_ARCH_NONE 61888
#define AFX_IDP_ARCH_GENERIC 61889
#define AFX_IDP_ARCH_READONLY 61890
#define AFX_IDP_ARCH_ENDOFFILE 61891
#define AFX_IDP_ARCH_WRITEONLY 61892
#define AFX_IDP_ARCH_BADINDEX 61893
#define AFX_IDP_ARCH_BADCLASS 61894
#define AFX_IDP_ARCH_BADSCHEMA 61895

#endif
