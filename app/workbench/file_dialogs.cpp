/*
 * Shows Qt file dialogs for the open and save state structs and turns their "Caption|patterns"
 * filter into Qt name filters; a set Execute replaces the dialog outright. On OK the chosen names
 * are copied back into the struct. On cancel or an empty choice the struct is left as it was.
 */
#include "app/workbench/file_dialogs.h"

#include <QFileDialog>

namespace korvane {

namespace {

QStringList FilterEntries(const QString& filter) {
    QStringList entries;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are read in pairs, so an odd trailing caption is dropped: "Text|*.txt;*.log|All|*.*"
    // yields "Text (*.txt *.log)" and "All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" names every file on the original platform; here it would miss
        // names without a dot.
        for (QString& p : patterns) {
            if (p == QLatin1String("*.*")) {
                p = QStringLiteral("*");
            }
        }
        entries << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return entries;
}

} // namespace

bool TOpenDialog::Run(QWidget* parent) {
    if (Execute) {
        return Execute(*this);
    }
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(FilterEntries(Filter));
    dialog.setSizeGripEnabled(true);
    if (!FileName.isEmpty()) {
        dialog.selectFile(FileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    Files = dialog.selectedFiles();
    FileName = Files.first();
    return true;
}

bool TSaveDialog::Run(QWidget* parent) {
    if (Execute) {
        return Execute(*this);
    }
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList entries = FilterEntries(Filter);
    dialog.setNameFilters(entries);
    // FilterIndex is one-based; a value outside 1..entries.size() selects no filter here.
    if (FilterIndex >= 1 && FilterIndex <= entries.size()) {
        dialog.selectNameFilter(entries[FilterIndex - 1]);
    }
    if (!FileName.isEmpty()) {
        dialog.selectFile(FileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    FileName = dialog.selectedFiles().first();
    // indexOf gives -1 for a filter not in the list, which stores 0.
    FilterIndex = static_cast<int>(entries.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

} // namespace korvane
