/*
 * Builds the Find dialog and turns user actions on its controls into three signals: searchChanged
 * for new text, a new mode or Ignore case, curPosClicked for the position box, and findNextClicked
 * for the button. The settings live only in the controls; a listener reads them through Options()
 * when it needs them. Mode radios and the Ignore case box are kept consistent by cbFindTextClick,
 * and the Find Next button stays disabled until text is first typed.
 */
#include "app/workbench/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvane {

TFindfrm::TFindfrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Findfrm"));
    setWindowTitle(QStringLiteral("Find"));
    // Modeless, so the comparison window stays usable while the dialog is open.
    setModal(false);

    Label1 = new QLabel(QStringLiteral("Enter text or hex data to search for:"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    cbFindText = new QRadioButton(QStringLiteral("Anscii"), this);
    cbFindText->setObjectName(QStringLiteral("cbFindText"));
    // Anscii starts checked, so Options() reports fmAnscii until another mode is picked.
    cbFindText->setChecked(true);
    cbUnicode = new QRadioButton(QStringLiteral("Unicode"), this);
    cbUnicode->setObjectName(QStringLiteral("cbUnicode"));
    cbHex = new QRadioButton(QStringLiteral("Hex"), this);
    cbHex->setObjectName(QStringLiteral("cbHex"));
    cbNoCase = new QCheckBox(QStringLiteral("Ignore case"), this);
    cbNoCase->setObjectName(QStringLiteral("cbNoCase"));
    cbCurPos = new QCheckBox(QStringLiteral("From current position"), this);
    cbCurPos->setObjectName(QStringLiteral("cbCurPos"));
    Button1 = new QPushButton(QStringLiteral("Find Next"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Default button: Enter in the text field presses Find Next. It starts disabled and is enabled
    // by the first non-empty text.
    Button1->setDefault(true);
    Button1->setEnabled(false);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto* modes = new QVBoxLayout;
    modes->addWidget(cbFindText);
    modes->addWidget(cbUnicode);
    modes->addWidget(cbHex);
    auto* checks = new QVBoxLayout;
    checks->addWidget(cbNoCase);
    checks->addWidget(cbCurPos);
    checks->addStretch();
    auto* options = new QHBoxLayout;
    options->addLayout(modes);
    options->addLayout(checks);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addLayout(options);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(322, 194);

    connect(Edit1, &QLineEdit::textChanged, this, &TFindfrm::Edit1Change);
    // clicked, unlike toggled, fires only on user clicks, so setting a mode from code emits no
    // searchChanged.
    for (QRadioButton* radio : {cbFindText, cbUnicode, cbHex}) {
        connect(radio, &QRadioButton::clicked, this, &TFindfrm::cbFindTextClick);
    }
    connect(cbNoCase, &QCheckBox::clicked, this, &TFindfrm::searchChanged);
    connect(cbCurPos, &QCheckBox::clicked, this, &TFindfrm::curPosClicked);
    connect(Button1, &QPushButton::clicked, this, &TFindfrm::findNextClicked);
    // Cancel and Escape only hide the dialog; it keeps its settings.
    connect(Button2, &QPushButton::clicked, this, &TFindfrm::hide);
}

TFindOptions TFindfrm::Options() const {
    TFindOptions o;
    o.Text = Edit1->text().toStdU16String();
    // Hex wins over Unicode, and Anscii is the fallback when neither is checked.
    o.Mode = cbHex->isChecked()       ? TFindMode::fmHex
             : cbUnicode->isChecked() ? TFindMode::fmUnicode
                                      : TFindMode::fmAnscii;
    o.NoCase = cbNoCase->isChecked();
    o.CurPos = cbCurPos->isChecked();
    return o;
}

void TFindfrm::Edit1Change(const QString& text) {
    // An emptied field leaves the button and the current search as they were.
    if (!text.isEmpty()) {
        Button1->setEnabled(true);
        emit searchChanged();
    }
}

// Ignore case applies only to Anscii: picking Unicode or Hex disables and clears it, so Options()
// then reports NoCase false; returning to Anscii re-enables it, still unchecked. A click on the
// already checked mode still emits searchChanged.
void TFindfrm::cbFindTextClick() {
    const bool anscii = cbFindText->isChecked();
    cbNoCase->setEnabled(anscii);
    if (!anscii) {
        cbNoCase->setChecked(false);
    }
    emit searchChanged();
}

} // namespace korvane
