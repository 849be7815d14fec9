#pragma once

#include <stdexcept>
#include <string>

// A save that failed, with a reason the user can read ("Cannot create the file out/x.txt:
// Permission denied"). Database failures arrive as CDatabaseError; both are runtime_errors.
class CExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
