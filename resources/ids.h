#pragma once
// Numeric ids of the game program's resources: texts, commands, menus, accelerators, icons, the
// title bitmap, dialogs, sounds and dialog controls. The numbers are fixed; other installations,
// the help files and the tests rely on them.
// SPDX-License-Identifier: GPL-3.0-or-later

// ---- Texts: the German text has the id n, its English translation n + 1. -------------------
inline constexpr int IDS_PRODUCT = 1;
inline constexpr int IDS_SCORE = 3;
inline constexpr int IDS_BONUS = 5;
inline constexpr int IDS_NO_MEMORY = 8;
inline constexpr int IDS_ERROR = 10;
inline constexpr int IDS_NO_TIMER = 12;
inline constexpr int IDS_GAME_OVER = 14;
inline constexpr int IDS_WRITE_FAILED = 16;
inline constexpr int IDS_EMPTY_ENTRY = 18;
inline constexpr int IDS_NEXT_HIGHSCORE = 20;
inline constexpr int IDS_READY_FOR_LEVEL = 22;
inline constexpr int IDS_LEVEL_COMPLETED = 24;
inline constexpr int IDS_PAUSED = 26;
inline constexpr int IDS_SETTINGS_WRITE_FAILED = 28;
inline constexpr int IDS_OPTIONS_END_GAME = 36;
inline constexpr int IDS_EXPORT_FAILED = 38;

// ---- Commands (menu items and accelerator keys) --------------------------------------------
inline constexpr int IDM_EXIT = 40001;
inline constexpr int IDM_HELP = 40003;
inline constexpr int IDM_ABOUT = 40004;
inline constexpr int IDM_OPTIONS = 40005;
inline constexpr int IDM_NEW_GAME = 40006;
inline constexpr int IDM_PAUSE = 40007;
inline constexpr int IDM_END_GAME = 40009;
inline constexpr int IDM_HIGHSCORES = 40010;
inline constexpr int IDM_PAUSE_KEY = 40011;
inline constexpr int IDM_RIGHT = 40012;
inline constexpr int IDM_LEFT = 40013;
inline constexpr int IDM_UP = 40014;
inline constexpr int IDM_DOWN = 40015;
inline constexpr int IDM_DROP = 40016;
inline constexpr int IDM_LANGUAGE = 40017;
inline constexpr int IDM_HELP_BUTTON = 40029;  // also the Help buttons of the highscore dialogs

// ---- Menus and accelerators -----------------------------------------------------------------
inline constexpr int IDR_MENU_GERMAN = 106;
inline constexpr int IDR_MENU_ENGLISH = 107;
inline constexpr int IDR_ACCEL = 108;

// ---- Icons and the title bitmap -------------------------------------------------------------
inline constexpr int IDI_MAIN = 104;
inline constexpr int IDI_SMALL = 105;
inline constexpr int IDI_ABOUT = 115;
inline constexpr int IDB_LOGO = 112;

// ---- Dialogs ---------------------------------------------------------------------------------
inline constexpr int IDD_NEW_HIGHSCORE_GERMAN = 109;
inline constexpr int IDD_NEW_HIGHSCORE_ENGLISH = 110;
inline constexpr int IDD_HIGHSCORES = 113;  // one template for both languages
inline constexpr int IDD_ABOUT = 116;       // one template for both languages
inline constexpr int IDD_OPTIONS_GERMAN = 122;
inline constexpr int IDD_OPTIONS_ENGLISH = 123;

// ---- Sounds ----------------------------------------------------------------------------------
inline constexpr int IDW_NEW_PIECE = 119;
inline constexpr int IDW_BLOCKED = 120;
inline constexpr int IDW_MUTANT_GONE = 121;

// ---- Controls --------------------------------------------------------------------------------
inline constexpr int IDC_STATIC = -1;      // controls the program never addresses
inline constexpr int IDC_OK = 1;           // default push buttons (OK, Exit)
inline constexpr int IDC_CANCEL = 2;       // Cancel, the close box and the Escape key
inline constexpr int IDC_DEFAULTS = 3;     // options dialog: Default
inline constexpr int IDC_STATUSBAR = 40101;

// New-highscore dialog
inline constexpr int IDC_NAME = 1000;      // the name edit field
inline constexpr int IDC_EXPORT = 1016;

// Highscore table dialog: rank k (0..9) uses IDC_..._FIRST + k.
inline constexpr int IDC_RANK_NAME_FIRST = 1009;   // 1009..1018
inline constexpr int IDC_RANK_SCORE_FIRST = 1019;  // 1019..1028
inline constexpr int IDC_RANK_LEVEL_FIRST = 1029;  // 1029..1038
inline constexpr int IDC_IMPORT = 1101;

// Options dialog trackbars
inline constexpr int IDC_SPEED = 1011;
inline constexpr int IDC_DIMENSIONS = 1012;
inline constexpr int IDC_TYPES = 1013;
inline constexpr int IDC_MUTANTS = 1014;
inline constexpr int IDC_HANDICAP = 1015;
