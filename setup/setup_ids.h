#pragma once
// Resource ids of the setup program: texts, dialogs, controls and its icon.
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts: the German text has the odd id n, its English translation n + 1.
constexpr int IDS_REMOVE_QUESTION = 1;
constexpr int IDS_REMOVE_CAPTION = 3;
constexpr int IDS_PATH_UNKNOWN = 5;
constexpr int IDS_ATTENTION = 7;
constexpr int IDS_COMPLETED = 9;
constexpr int IDS_PRODUCT = 11;
constexpr int IDS_ABORTED = 13;
constexpr int IDS_COPY_FAILED = 17;
constexpr int IDS_COPY_FAILED_CAPTION = 19;
constexpr int IDS_FILES_EXIST = 33;
constexpr int IDS_REMOVE_BY_HAND = 35;
constexpr int IDS_UNINSTALL_CAPTION = 37;
constexpr int IDS_RESTART_SETUP = 39;
constexpr int IDS_NO_PREVIOUS = 41;
constexpr int IDS_PATH_UNUSABLE = 43;

constexpr int IDI_SETUP = 101;

constexpr int IDD_LANGUAGE = 102;
constexpr int IDD_PATH_GERMAN = 103;
constexpr int IDD_PROGRESS_GERMAN = 104;
constexpr int IDD_PATH_ENGLISH = 105;
constexpr int IDD_PROGRESS_ENGLISH = 106;
constexpr int IDD_CHOICE = 107;
constexpr int IDD_SHORTCUT_GERMAN = 109;
constexpr int IDD_SHORTCUT_ENGLISH = 110;

// Buttons every dialog shares.
constexpr int IDC_OK = 1;
constexpr int IDC_CANCEL = 2;

// Language dialog.
constexpr int IDC_GERMAN = 1000;
constexpr int IDC_ENGLISH = 1001;
// Path dialog.
constexpr int IDC_PATH = 1002;
constexpr int IDC_BOTH_HELP_FILES = 1003;
constexpr int IDC_ONE_HELP_FILE = 1004;
// Choice dialog.
constexpr int IDC_UPDATE = 1001;
constexpr int IDC_REMOVE = 1002;
// Shortcut dialog.
constexpr int IDC_ON_DESKTOP = 1009;
constexpr int IDC_IN_STARTUP = 1010;
constexpr int IDC_IN_START_MENU = 1011;
