// The window's open and save dialogs as state plus a replaceable step that
// runs them, so the commands can be driven without a real dialog.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace korvane {

// Filters are written "Caption|patterns|Caption|patterns", patterns separated by ';'.
struct TOpenDialog {
    // 1 means FileName and Files are already chosen: the next open skips the dialog.
    int Tag = 0;
    QString FileName;
    QStringList Files;
    QString Filter = QStringLiteral("Alle Dateien(*.*)|*.*");
    // Shows the dialog; on OK fills FileName (the first pick) and Files and returns true.
    std::function<bool(TOpenDialog&)> Execute;

    bool Run(QWidget* parent);
};

struct TSaveDialog {
    QString FileName;
    QString Filter = QStringLiteral("Alle Dateien(*.*)|*.*");
    // One-based index of the chosen filter entry.
    int FilterIndex = 1;
    std::function<bool(TSaveDialog&)> Execute;

    bool Run(QWidget* parent);
};

} // namespace korvane
