// Resource ids of the Control Center's main window, its project pane and
// its document templates: menus, the toolbar, the accelerators, their
// strings and pictures (plain defines: the resource compiler reads this
// file). The resources are in ControlCenter.rc.
#ifndef TOVANEL_CONTROL_CENTER_RES_H
#define TOVANEL_CONTROL_CENTER_RES_H

// The main frame: its title "Tovanel Control Center", menu, toolbar,
// accelerators and icon.
#define IDR_MAINFRAME 128
// The document templates: document strings and the menus of their windows.
#define IDR_JOURNAL 130
#define IDR_SNAPSHOT 132
#define IDR_VAN 133
#define IDR_RULESET 134
// The project pane's title and help id.
#define IDS_PROJECT_PANE 135
#define IDC_PROJECT_TREE 200

// "Are you sure you want to unload the moving van, %1?"
#define IDS_CONFIRM_UNLOAD_VAN 2104
// A snapshot list's row of a value without a name.
#define IDS_DEFAULT_NAME 2109

// Pictures: the project's items, the tree types' (disk 103 small and 102
// large, registry 146 and 145), the splash screen.
#define IDB_PROJECT_ITEMS 142
#define IDB_DISK_LARGE 102
#define IDB_DISK_SMALL 103
#define IDB_REGISTRY_LARGE 145
#define IDB_REGISTRY_SMALL 146
#define IDB_SPLASH 259
// The wizard's icon, in the About box and on the hidden main window.
#define IDI_WIZARD 104

// Commands of the main frame and the application.
#define ID_VIEW_PROJECT_PANE 32786
#define ID_TASKS_RUN_WIZARD 32800
#define ID_WINDOW_CLOSE_ALL 32806

#endif
