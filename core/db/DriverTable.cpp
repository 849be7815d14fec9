/*
 * Keeps driver names with the factories that open their connections; names are upper-cased when
 * stored and when looked up.
 */
#include "core/db/DriverTable.h"

#include "core/text/AsciiText.h"
#include "core/db/ConnectString.h"
#include "core/db/WorkbookDriver.h"

void CDriverTable::Register(std::string_view name, Factory factory) {
    std::string upper = ToUpperAscii(name);
    for (auto& [driver, existing] : m_drivers)
        if (driver == upper) {
            existing = std::move(factory);
            return;
        }
    m_drivers.emplace_back(std::move(upper), std::move(factory));
}

// The pointer leads into the vector, so a later Register may invalidate it.
const CDriverTable::Factory* CDriverTable::Find(std::string_view name) const {
    const std::string upper = ToUpperAscii(name);
    for (const auto& [driver, factory] : m_drivers)
        if (driver == upper) return &factory;
    return nullptr;
}

const CDriverTable& CDriverTable::BuiltIn() {
    // Built on the first call and shared afterwards; C++ makes this initialization thread-safe.
    static const CDriverTable table = [] {
        CDriverTable drivers;
        drivers.Register(kWorkbookDriverName, OpenWorkbookConnection);
        return drivers;
    }();
    return table;
}
