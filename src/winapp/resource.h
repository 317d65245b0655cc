// The resource ids of corvane.rc, as plain macros so that the resource compiler reads them
// too. The C++ side checks them against the dialogs' portable tables (winapp/resource_check.h).
#pragma once

#define IDR_MANIFEST 1
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#define IDD_ABOUT 100
#define IDD_MAIN 102
#define IDD_PROGRAM_OPTIONS 130
#define IDD_BUG_REPORT 140

#define IDI_MAIN 128
#define IDI_PLAY 133
#define IDI_BROWSE 134

#define IDR_MAIN_MENU 129
#define IDR_TRAY_MENU 137

#define IDB_SKIN 156
#define IDB_MARKER 158

/* main dialog */
#define IDC_AUTOPLAY 1003
#define IDC_SHOWHINT 1004
#define IDC_PLAYHINT 1005
#define IDC_COLLAPSE 1006
#define IDC_DISPLAY 1009
#define IDC_HIDDEN_STATIC 1010
#define IDC_TEST 1011

/* options dialog */
#define IDC_SPEED_GROUP 1001
#define IDC_PLAY_SOUND 1036
#define IDC_BROWSE 1037
#define IDC_SOUND_FILE 1040
#define IDC_PLAY_TIME 1041
#define IDC_ALWAYS_PLAY_AGAIN 1042
#define IDC_ALWAYS_ON_TOP 1043
#define IDC_ALWAYS_HINT 1044
#define IDC_SPEED 1045
#define IDC_SOUND_ON_START 1047
#define IDC_DEFAULT 1161
#define IDC_MINIMIZE_TO_TRAY 1263

/* About */
#define IDC_TRADEMARK_NOTICE 999
#define IDC_LEGAL_WARNING 1000
#define IDC_WEBSITE_LINK 1062
#define IDC_CONTACT_LINK 1063
#define IDC_ABOUT_NAME 1064 /* texts set from the program's own */
#define IDC_ABOUT_LEGAL 1065

/* menus */
#define ID_PROGRAM_OPTIONS 32771
#define ID_REQUEST_FEATURE 32772
#define ID_ABOUT 32774
#define ID_WEBSITE 32775
#define ID_BUG_REPORT 32777
#define ID_POGO 32778
#define ID_INSTRUCTIONS 32781
#define ID_TRAY_RESTORE 32789
#define ID_TRAY_OPTIONS 32791
#define ID_APP_EXIT 57665
