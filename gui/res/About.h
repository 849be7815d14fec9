// Who made Tallix, as the About box and its credits name them: the one place to change it, but
// for the homepage, which is project()'s in CMakeLists.txt and also goes into the package.
#pragma once

inline constexpr const char* kAuthorName = "Tallix developers";
inline constexpr const char* kAuthorNickname = "tallix";
inline constexpr const char* kAuthorEmail = "tallix@example.org";
inline constexpr const char* kHomepage = TALLIX_HOMEPAGE;  // project() in CMakeLists.txt
inline constexpr const char* kRightsNotice = "Copyright (C) 2026";
// The logo bitmap of the credits, by resource name (gui/res/logo/logo.bmp).
inline constexpr const char* kLogoBitmapName = "logo";
