// File names between the window (QString) and the editor core (UTF-8 bytes).
#pragma once

#include <QString>

#include <string>

namespace korvane {

inline std::string Local(const QString& path) {
    return path.toUtf8().toStdString();
}

inline QString FromLocal(const std::string& path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

} // namespace korvane
