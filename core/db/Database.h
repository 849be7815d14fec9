#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/db/Connection.h"
#include "core/db/DriverTable.h"

// A database connection opened by connection string, through the driver its DRIVER pair
// names. Every failure is thrown as CDatabaseError. Destroying an open database releases the
// connection, which keeps its work as a driver does on disconnecting, unless Abandon came first.
class CDatabase {
public:
    explicit CDatabase(const CDriverTable& drivers = CDriverTable::BuiltIn());
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    void OpenEx(const std::string& connect);
    void ExecuteSQL(std::string_view sql);
    void Close();
    // Releases the connection and drops its work (after a failed statement, say).
    void Abandon();
    bool IsOpen() const { return m_pConnection != nullptr; }

private:
    const CDriverTable& m_drivers;
    std::unique_ptr<IDbConnection> m_pConnection;
};
