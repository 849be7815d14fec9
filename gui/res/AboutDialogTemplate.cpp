/*
 * Builds the About box's description once, on the first call, and returns the same object by
 * reference from then on. Texts made of a label and a constant from About.h are joined beforehand.
 */
#include "gui/res/AboutDialogTemplate.h"

#include "gui/res/About.h"
#include "gui/res/ResourceIds.h"

#include <string>

const DialogTemplate& GetAboutDialogTemplate() {
    using K = ControlKind;
    // These strings are static and come before the template because it is given their c_str()
    // pointers, which must stay valid as long as it is used.
    static const std::string author = std::string("Author: ") + kAuthorName;
    static const std::string email = std::string("Email: ") + kAuthorEmail;
    static const std::string homepage = std::string("Homepage:") + kHomepage;
    static const DialogTemplate kTemplate{
        IDD_ABOUT,
        "About Tallix",
        229,
        189,
        "Times New Roman",
        10,
        false,
        {
            {IDC_ABOUT_ICON, K::Icon, nullptr, 13, 19, 20, 20, CS_NONE, IDI_MAIN},
            {-1, K::Static, "Tallix ver1.1", 42, 11, 85, 8, CS_NOPREFIX},
            {-1, K::Static, kRightsNotice, 42, 23, 91, 8},
            {1, K::DefPushButton, "OK", 171, 14, 40, 14},
            {-1, K::Static, author.c_str(), 42, 35, 93, 8},
            {IDC_EMAIL, K::Static, email.c_str(), 42, 47, 120, 8},
            {IDC_HOMEPAGE, K::Static, homepage.c_str(), 42, 59, 142, 8},
            {IDC_CREDITS, K::Static, "Static", 7, 71, 215, 111, CS_SUNKEN},
        },
    };
    return kTemplate;
}
