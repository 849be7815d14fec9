#pragma once

#include <stdexcept>
#include <string>

// Every failure of the database layer: a bad connection string, an unknown driver, a rejected
// statement, a workbook that cannot be written. what() is a sentence a user can read.
class CDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
