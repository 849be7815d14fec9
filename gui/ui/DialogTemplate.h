// A dialog described as data: caption, size and font in dialog units, and its controls in tab
// order. CTallixDialog builds the window from it.
#pragma once

#include <initializer_list>
#include <vector>

enum class ControlKind {
    PushButton,
    DefPushButton,
    CheckBox,       // automatic check box
    RadioButton,    // automatic radio button; CS_GROUP starts a new group
    GroupBox,       // frame with an optional caption
    Static,         // text; alignment and frame from the style bits
    EtchedLine,     // etched horizontal separator
    Icon,           // static picture showing the icon resource named by nIconId
    ComboDropDown,  // editable combo box with its drop-down list
    ComboDropList,  // combo box without an edit field
    Edit,           // single-line edit box
    ListView,       // report-view list
};

// Style bits of a control entry; only the ones our dialogs use.
enum ControlStyle : unsigned {
    CS_NONE = 0,
    CS_RIGHT = 1u << 0,        // text right-aligned
    CS_CENTER = 1u << 1,       // text centred horizontally
    CS_VCENTER = 1u << 2,      // text centred vertically
    CS_SUNKEN = 1u << 3,       // sunken frame
    CS_BORDER = 1u << 4,       // plain border (edit box, list)
    CS_NOPREFIX = 1u << 5,     // '&' is shown, not a mnemonic
    CS_GROUP = 1u << 6,        // first control of a group (radio buttons)
    CS_DISABLED = 1u << 7,     //
    CS_AUTOHSCROLL = 1u << 8,  // the edit box scrolls horizontally
    CS_VSCROLL = 1u << 9,      // the combo box's list has a vertical scroll bar
};

// How a control of a resizable dialog follows the dialog's growth beyond the template's size:
// each edge moves by its share, in percent, of the growth across (left, right) or down (top,
// bottom). An edge anchored to the dialog's left or top edge has the share 0, one anchored to
// its right or bottom edge 100; shares in between let controls side by side share the growth.
struct ControlAnchors {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
// Left and top anchored: where the template puts it, whatever the dialog's size.
inline constexpr ControlAnchors kAnchorLeftTop{0, 0, 0, 0};
inline constexpr ControlAnchors kAnchorTopRight{100, 0, 100, 0};
inline constexpr ControlAnchors kAnchorLeftTopRight{0, 0, 100, 0};
inline constexpr ControlAnchors kAnchorAllSides{0, 0, 100, 100};
inline constexpr ControlAnchors kAnchorLeftRightBottom{0, 100, 100, 100};

struct ControlTemplate {
    int nId;  // -1 for controls the code never addresses
    ControlKind kind;
    const char* pszText;  // UTF-8 caption; nullptr for none
    int x, y, cx, cy;     // dialog units
    unsigned nStyle = CS_NONE;
    int nIconId = 0;                      // ControlKind::Icon: the icon resource shown at start
    std::vector<const char*> items = {};  // combo boxes: the preset list items, in order
    ControlAnchors anchors = kAnchorLeftTop;
};

struct DialogTemplate {
    int nId;
    const char* pszCaption;  // UTF-8
    int cx, cy;              // dialog units
    const char* pszFontFace;
    int nPointSize;
    bool bMinimizeBox;
    std::vector<ControlTemplate> controls;
    // Resizable and maximisable, never smaller than the template's size; the controls follow
    // by their anchors.
    bool bResizable = false;
};
