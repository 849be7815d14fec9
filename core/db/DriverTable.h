#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/Connection.h"

class CConnectString;

// The drivers a connection string can name in its DRIVER pair, found by name without regard
// to case. BuiltIn() holds the workbook driver; tests build tables of their own.
class CDriverTable {
public:
    using Factory = std::function<std::unique_ptr<IDbConnection>(const CConnectString&)>;

    // A driver of the same name is replaced.
    void Register(std::string_view name, Factory factory);
    const Factory* Find(std::string_view name) const;

    static const CDriverTable& BuiltIn();

private:
    std::vector<std::pair<std::string, Factory>> m_drivers;  // names upper-cased
};
