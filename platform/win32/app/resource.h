// Resource and control ids shared by the .rc file and the code.
#pragma once

#define IDD_ABOUTBOX 100
#define IDD_VANTREL_DIALOG 102
#define IDR_MAINFRAME 128
#define IDR_TRAY_MENU 131
#define IDD_SETTINGS 140

#define IDS_ABOUTBOX 101
#define IDS_OPEN 102
#define IDS_CLOSE 103
#define IDS_TRAY_TIP 104
#define IDS_OPEN_FAIL 106

#define IDC_PORT_LIST 1000
#define IDC_BAUD_LIST 1001
#define IDC_OPEN_CLOSE 1002
#define IDC_MAKER_LINK 1003

#define IDC_SET_AFTER 1010
#define IDC_SET_ASK_OFF 1011
#define IDC_SET_ASK_TIMER 1012
#define IDC_SET_ASK_HOTKEY 1013
#define IDC_SET_INTERVAL 1014
#define IDC_SET_KEY_CTRL 1015
#define IDC_SET_KEY_ALT 1016
#define IDC_SET_KEY_SHIFT 1017
#define IDC_SET_KEY_WIN 1018
#define IDC_SET_KEY 1019
#define IDC_SET_REQUEST 1020
#define IDC_SET_OWN 1021
#define IDC_SET_STABLE 1022
#define IDC_SET_LINE_END 1023
#define IDC_SET_SESSION 1024
#define IDC_SET_KEY_DELAY 1025
#define IDC_SET_TYPING 1026

#define ID_TRAY_RECOVERY 32773
#define ID_TRAY_MINIMIZE 32775
#define ID_TRAY_EXIT 32776
#define ID_TRAY_NORMAL_MODE 32780
#define ID_TRAY_ONLY_WEIGHT 32781
#define ID_TRAY_ONLY_NUMBER 32782
#define ID_TRAY_SETTINGS 32783
#define ID_TRAY_FIND_SCALE 32784

// Initial list data of a dialog's controls: (control id, message, length, text) records.
#define RT_DLGINIT_DATA 240
