// The two settings the Setting dialog may change while a run goes on: the method and the log
// path. Workers read them together once per file, before it is counted, so that a change applies
// from the next file on and a half-written log path is never seen.
#pragma once

#include <mutex>
#include <string>

#include "core/engine/Records.h"

struct CountSettings {
    MixedLineMethod method = kDefaultMixedLineMethod;
    std::string logPath;

    friend bool operator==(const CountSettings&, const CountSettings&) = default;
};

class CLiveSettings {
public:
    CLiveSettings() = default;
    explicit CLiveSettings(CountSettings settings) : m_settings(std::move(settings)) {}

    // Written over what the reader holds, so that its strings keep their room from file to file.
    void Read(CountSettings& settings) const {
        std::lock_guard lock(m_mutex);
        settings.method = m_settings.method;
        settings.logPath = m_settings.logPath;
    }
    CountSettings Get() const {
        std::lock_guard lock(m_mutex);
        return m_settings;
    }
    void Change(CountSettings settings) {
        std::lock_guard lock(m_mutex);
        m_settings = std::move(settings);
    }

private:
    mutable std::mutex m_mutex;
    CountSettings m_settings;
};
