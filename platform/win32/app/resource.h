// Resource and control ids shared by the .rc file and the code.
#pragma once

#define IDD_ABOUTBOX 100
#define IDD_VANTREL_DIALOG 102
#define IDR_MAINFRAME 128
#define IDR_TRAY_MENU 131

#define IDS_ABOUTBOX 101
#define IDS_OPEN 102
#define IDS_CLOSE 103
#define IDS_TRAY_TIP 104
#define IDS_OPEN_FAIL 106

#define IDC_PORT_LIST 1000
#define IDC_BAUD_LIST 1001
#define IDC_OPEN_CLOSE 1002
#define IDC_MAKER_LINK 1003

#define ID_TRAY_RECOVERY 32773
#define ID_TRAY_MINIMIZE 32775
#define ID_TRAY_EXIT 32776
#define ID_TRAY_NORMAL_MODE 32780
#define ID_TRAY_ONLY_WEIGHT 32781
#define ID_TRAY_ONLY_NUMBER 32782
#define ID_TRAY_SETTINGS 32783

// Initial list data of a dialog's controls: (control id, message, length, text) records.
#define RT_DLGINIT_DATA 240
