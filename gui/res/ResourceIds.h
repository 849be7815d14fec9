// The numbers of the dialogs, their controls, the icons, the cursor, the sound and the timers,
// by name, as core/text/StringTable.h names the strings. A number may stand for two things of
// different kinds or dialogs (1014 is a result field of the main dialog and the About box's
// icon); a name stands for one.
#pragma once

#include <array>

// Dialog templates (gui/res/<Dialog>DialogTemplate.cpp).
inline constexpr int IDD_ABOUT = 100;
inline constexpr int IDD_MAIN = 102;
inline constexpr int IDD_SETTING = 167;

// Controls of the main dialog.
inline constexpr int IDC_SAVE = 1002;
inline constexpr int IDC_PATTERN = 1003;
inline constexpr int IDC_FOLDER = 1004;
inline constexpr int IDC_BROWSE_FOLDER = 1005;
inline constexpr int IDC_SUBFOLDERS = 1006;
inline constexpr int IDC_RESULT_LIST = 1007;
inline constexpr int IDC_BROWSE_FILES = 1008;
inline constexpr int IDC_FILES = 1009;
inline constexpr int IDC_SIZE = 1011;
inline constexpr int IDC_QUIT = 1013;
inline constexpr int IDC_COMMENT_LINES = 1014;
inline constexpr int IDC_BLANK_LINES = 1015;
inline constexpr int IDC_TOTAL_LINES = 1016;
inline constexpr int IDC_CODE_LINES = 1029;
inline constexpr int IDC_ABOUT = 1039;
inline constexpr int IDC_SETTING = 1040;
inline constexpr int IDC_BUSY_ICON = 1041;
inline constexpr int IDC_COUNT = 1045;
inline constexpr int IDC_STATUS = 1046;
inline constexpr int IDC_SUMMARY = 1060;
inline constexpr int IDC_FILTER = 1061;
inline constexpr int IDC_HISTORY = 1062;
inline constexpr int IDC_COMPARE = 1063;

// Controls of the About box.
inline constexpr int IDC_ABOUT_ICON = 1014;
inline constexpr int IDC_EMAIL = 1030;
inline constexpr int IDC_HOMEPAGE = 1031;
inline constexpr int IDC_CREDITS = 1047;

// Controls of the Setting dialog.
inline constexpr int IDC_METHOD_CODE = 1048;
inline constexpr int IDC_METHOD_BOTH = 1049;
inline constexpr int IDC_METHOD_COMMENT = 1050;
inline constexpr int IDC_LOG_PATH = 1051;
inline constexpr int IDC_BROWSE_LOG = 1052;
inline constexpr int IDC_SKIP_FOLDERS = 1053;
inline constexpr int IDC_EXCLUDE_FILES = 1054;
inline constexpr int IDC_USE_IGNORE_FILES = 1055;
inline constexpr int IDC_CLASSIC = 1056;
inline constexpr int IDC_KEEP_HISTORY = 1057;

// Icons (gui/res/icons/<role>.svg, compiled in as ":/icons/<id>.svg" by gui/CMakeLists.txt).
inline constexpr int IDI_MAIN = 128;
inline constexpr int IDI_SAVE = 155;
inline constexpr int IDI_COUNT = 156;
inline constexpr int IDI_QUIT = 157;
inline constexpr int IDI_ABOUT = 158;
inline constexpr int IDI_MAIN_SMALL = 161;
inline constexpr int IDI_STOP = 163;
inline constexpr int IDI_SETTING = 166;
inline constexpr int IDI_SUMMARY = 180;
// The busy animation of the main dialog and the About box: the first frame is the one at rest.
inline constexpr std::array<int, 7> IDI_BUSY_FRAMES = {144, 145, 146, 147, 148, 149, 150};
// The window icon's animation while a run goes on.
inline constexpr std::array<int, 10> IDI_WINDOW_FRAMES = {169, 170, 171, 172, 173,
                                                          174, 175, 176, 177, 178};

// The cursor over the main dialog's buttons (gui/res/cursors/hand.png).
inline constexpr int IDU_HAND = 162;

// The sound of the pointer entering a button (gui/res/sounds/hover.wav).
inline constexpr int IDW_HOVER = 165;

// Timers, by the window that sets them.
inline constexpr unsigned IDT_BUSY = 1001;         // main dialog: the busy icon and the totals
inline constexpr unsigned IDT_WINDOW_ICON = 1004;  // main dialog: the window icon
inline constexpr unsigned IDT_ABOUT_FRAME = 1002;  // About box: its icon animation
inline constexpr unsigned IDT_SCROLL = 150;        // credits scroller
