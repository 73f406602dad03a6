// Resource ids of the migration-modification dialogs: the page of one menu,
// its check list and help text (which the wizard's own page has too), and
// the sheet's caption.
#ifndef TOVANEL_MIGMOD_RES_H
#define TOVANEL_MIGMOD_RES_H

#define IDD_MIGMOD_PAGE 237
#define IDC_MIGMOD_LIST 1129
#define IDC_MIGMOD_HELP 1132
#define IDS_MIGMOD_SHEET 2257

#endif
