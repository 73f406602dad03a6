// Resource ids of the size property pages: the controls that the
// snapshot and journal pages share, and their texts.
#ifndef TOVANEL_SIZE_PAGES_RES_H
#define TOVANEL_SIZE_PAGES_RES_H

#define IDC_SIZE_TREES_LABEL 1069
#define IDC_SIZE_TREES 1070
#define IDC_SIZE_LEAVES_LABEL 1071
#define IDC_SIZE_LEAVES 1072
#define IDC_SIZE_BYTES_LABEL 1073
#define IDC_SIZE_BYTES 1074
#define IDC_SIZE_COMPLETE 1075
#define IDC_SIZE_STATE 1076

#define IDS_SIZE_OF_ALL 2074
#define IDS_SIZE_NUMBER_OF_LEAVES 2075
#define IDS_SIZE_NUMBER_OF_TREES 2076
#define IDS_JOURNAL_COMPLETE 2083
#define IDS_JOURNAL_PROPERTIES 2084

#endif
