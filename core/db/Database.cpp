/*
 * Opens a connection through the driver that the connection string names and forwards statements
 * to it. m_pConnection is the whole state: OpenEx sets it, Close and Abandon clear it, and after
 * either of them OpenEx may be called again.
 */
#include "core/db/Database.h"

#include "core/db/ConnectString.h"
#include "core/db/DatabaseError.h"

CDatabase::CDatabase(const CDriverTable& drivers) : m_drivers(drivers) {}

CDatabase::~CDatabase() = default;

void CDatabase::OpenEx(const std::string& connect) {
    if (m_pConnection) throw CDatabaseError("The database is already open.");
    const CConnectString params = CConnectString::Parse(connect);
    const auto driver = params.Find("DRIVER");
    if (!driver || driver->empty()) throw CDatabaseError("The connection string names no driver.");
    const CDriverTable::Factory* factory = m_drivers.Find(*driver);
    if (!factory) throw CDatabaseError("The database driver \"" + *driver + "\" is not installed.");
    // A factory that throws leaves m_pConnection null, so the database still counts as closed and
    // OpenEx can be tried again.
    m_pConnection = (*factory)(params);
}

void CDatabase::ExecuteSQL(std::string_view sql) {
    if (!m_pConnection) throw CDatabaseError("The database is not open.");
    m_pConnection->ExecuteSQL(sql);
}

void CDatabase::Close() {
    if (!m_pConnection) return;
    // Released even when closing fails, so a second Close or the destructor does not retry.
    const std::unique_ptr<IDbConnection> connection = std::move(m_pConnection);
    connection->Close();
}

void CDatabase::Abandon() {
    if (!m_pConnection) return;
    m_pConnection->Abandon();
    m_pConnection.reset();
}
