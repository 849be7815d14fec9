// The string table: every window text of Tallix by number. Standard library only, so that
// tallix-cli gives the same refusals and completion texts as the window.
#pragma once

enum StringId : int {
    IDS_INPUT_PATTERN = 1,
    IDS_ABOUTBOX = 101,
    IDS_STOPPED = 1014,
    IDS_MESSAGE_TITLE = 1015,
    IDS_CONFIRM_NAME = 1016,
    IDS_INPUT_PATH = 1017,
    IDS_WRONG_EXTENSION = 1018,
    IDS_COL_FILE_NAME = 1019,
    IDS_COL_PATH_NAME = 1020,
    IDS_COL_TOTAL = 1021,
    IDS_COL_CODE = 1022,
    IDS_COL_COMMENT = 1023,
    IDS_COL_BLANK = 1024,
    IDS_COL_TYPE = 1026,
    IDS_COUNTING = 1027,
    IDS_OPEN_FAILED = 1028,
    IDS_COUNTING_OVER = 1029,
    IDS_QUIT_QUESTION = 1030,
    IDS_UNSTARTED = 1033,
    IDS_COUNT = 1035,
    IDS_STOP = 1036,
    IDS_IN_PROCESS = 1038,
    IDS_SAVE_OVER = 1039,
};

// The text of string nId in UTF-8; empty when the table has no such string.
const char* GetStringResourceUtf8(int nId);
