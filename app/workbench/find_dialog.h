// The Find dialog: a modeless window over the comparison window holding the
// search text and options. It only edits TFindOptions and reports what the
// user did; the workbench runs the search and keeps its state.
#pragma once

#include "app/find/find_search.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvane {

class TFindfrm : public QDialog {
    Q_OBJECT

public:
    explicit TFindfrm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QRadioButton* cbFindText = nullptr;
    QRadioButton* cbUnicode = nullptr;
    QRadioButton* cbHex = nullptr;
    QCheckBox* cbNoCase = nullptr;
    QCheckBox* cbCurPos = nullptr;
    QPushButton* Button1 = nullptr; // Find Next
    QPushButton* Button2 = nullptr; // Cancel: hides the dialog

    // What the controls hold now.
    TFindOptions Options() const;

signals:
    // The text, the mode or "Ignore case" changed: the next Find Next starts a new search.
    void searchChanged();
    // "From current position" was clicked; checked is its new state.
    void curPosClicked(bool checked);
    void findNextClicked();

private:
    void Edit1Change(const QString& text);
    void cbFindTextClick();
};

} // namespace korvane
