#include "gui/res/SettingDialogTemplate.h"
#include "gui/res/ResourceIds.h"

const DialogTemplate& GetSettingDialogTemplate() {
    using K = ControlKind;
    static const DialogTemplate kTemplate{
        IDD_SETTING,
        "Setting",
        199,
        264,
        "Times New Roman",
        10,
        false,
        {
            {1, K::DefPushButton, "OK", 42, 243, 50, 14},
            {2, K::PushButton, "Cancel", 106, 243, 50, 14},
            {-1, K::Static, "When code and comment lies on the same lines, we treate it as", 17, 20,
             169, 16},
            {IDC_METHOD_CODE, K::RadioButton, "Code line add 1, comment line add 0", 17, 42, 162, 8,
             CS_GROUP},
            {IDC_METHOD_BOTH, K::RadioButton, "Code line add 1, comment line add 1", 17, 55, 140,
             8},
            {IDC_METHOD_COMMENT, K::RadioButton, "Code line add 0, comment line add 1", 17, 68, 140,
             8},
            {-1, K::GroupBox, "Method", 7, 7, 185, 79},
            {-1, K::GroupBox, "Log file setting", 7, 91, 185, 31},
            {IDC_LOG_PATH, K::Edit, nullptr, 13, 103, 160, 11, CS_AUTOHSCROLL | CS_BORDER},
            {IDC_BROWSE_LOG, K::PushButton, "…", 176, 103, 16, 11},
            // One row more than the dialog has always had: the folders a run does not enter.
            {-1, K::GroupBox, "Folders to skip (names or patterns, separated by ;)", 7, 127, 185,
             43},
            {IDC_SKIP_FOLDERS, K::Edit, nullptr, 13, 139, 179, 11, CS_AUTOHSCROLL | CS_BORDER},
            {IDC_USE_IGNORE_FILES, K::CheckBox,
             "Pass over what .gitignore and .ignore files leave out", 13, 155, 179, 10},
            // And the files a run does not count though the pattern takes them.
            {-1, K::GroupBox, "Files to leave out (patterns, separated by ;)", 7, 173, 185, 31},
            {IDC_EXCLUDE_FILES, K::Edit, nullptr, 13, 185, 179, 11, CS_AUTOHSCROLL | CS_BORDER},
            // Every language by its own rules, unless the user asks for the classic counting.
            {IDC_CLASSIC, K::CheckBox,
             "Classic: code only in C, C++, Java and JSP files", 13, 210, 179, 10},
            // Every finished run goes into the history of runs, unless the user says no.
            {IDC_KEEP_HISTORY, K::CheckBox,
             "Keep a history of runs (History…)", 13, 224, 179, 10},
        },
    };
    return kTemplate;
}
