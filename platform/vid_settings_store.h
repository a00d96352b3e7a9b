// The per-user settings store: 32-bit integers by name in
// QSettings("Quillmar", "Korvane"), native format, which on Linux is
// $XDG_CONFIG_HOME/Quillmar/Korvane.conf. Each object opens the store; the
// file is shared with every other object and process that opens it.
//
// The file can be edited by hand, so reads never trust it: a missing value, a
// value that is not a number or one outside the caller's range gives the
// caller's default. Nothing here throws.
#pragma once

#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

class QSettings;

namespace korvane {

inline constexpr char kSettingsOrganization[] = "Quillmar";
inline constexpr char kSettingsApplication[] = "Korvane";

class TSettingsStore {
public:
    TSettingsStore();
    ~TSettingsStore();
    TSettingsStore(const TSettingsStore&) = delete;
    TSettingsStore& operator=(const TSettingsStore&) = delete;

    // Whether a value of that name is stored at all (damaged or not).
    bool ValueExists(const QString& name) const;

    // The stored integer when it is one and lies in [minimum, maximum].
    std::optional<int32_t>
    TryReadInteger(const QString& name, int32_t minimum = std::numeric_limits<int32_t>::min(),
                   int32_t maximum = std::numeric_limits<int32_t>::max()) const;
    // The same, with the caller's default for a missing or damaged value.
    int32_t ReadInteger(const QString& name, int32_t fallback,
                        int32_t minimum = std::numeric_limits<int32_t>::min(),
                        int32_t maximum = std::numeric_limits<int32_t>::max()) const;

    // Writes and flushes to disk at once, so another reader (also in another
    // process) sees it. False when the file cannot be written.
    bool WriteInteger(const QString& name, int32_t value);

    // The file the store lives in.
    QString FileName() const;

private:
    std::unique_ptr<QSettings> FSettings;
};

} // namespace korvane
