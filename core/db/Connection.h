#pragma once

#include <string_view>

// One open connection of a driver. Statements run one at a time; Close ends the connection
// and makes its work lasting (both throw CDatabaseError). A connection released without Close
// keeps its work as well, as far as it can, unless it was abandoned first.
class IDbConnection {
public:
    virtual ~IDbConnection() = default;
    virtual void ExecuteSQL(std::string_view sql) = 0;
    virtual void Close() = 0;
    // After a failure: the work of this connection is to be dropped, not kept.
    virtual void Abandon() = 0;
};
