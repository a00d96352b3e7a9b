/*
 * A fixed-size dialog edits the four bytes-to-show values in combo boxes. SetValues writes them as
 * decimal text, and Values reads them back, using TBytesToShow's default for any box whose text
 * gives no number. One event filter, installed on every box and on each editable box's line edit,
 * drops typed characters that are not digits. The constructor starts from the struct's defaults,
 * and showEvent centres the dialog each time it opens.
 */
#include "app/workbench/bytes_dialog.h"

#include "app/find/integer_text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Parses the box's current text with IntegerOr and passes fallback for text that is not a number,
// so an emptied box reads as the default.
int32_t Number(const QComboBox* box, int32_t fallback) {
    return IntegerOr(box->currentText().toStdString(), fallback);
}

} // namespace

TForm4::TForm4(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Number of bytes to show"));
    // The filter also goes on the line edit, because in an editable box the key presses reach the
    // focused line edit rather than the box; the list-only box has no line edit.
    auto make = [this](const char* name, const QStringList& items, bool editable) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(editable);
        box->addItems(items);
        // NoInsert keeps typed values out of the item list, so each list holds only its preset
        // choices.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->installEventFilter(this);
        if (box->lineEdit() != nullptr) {
            box->lineEdit()->installEventFilter(this);
        }
        return box;
    };
    ComboBox1 = make("ComboBox1", {"16", "20", "24", "28", "32"}, true);
    ComboBox2 = make("ComboBox2", {"1", "2", "3", "4", "5", "6", "7", "8"}, true);
    // The filter drops the minus key, so -1 can be chosen from this list but never typed.
    ComboBox3 = make("ComboBox3", {"-1"}, true);
    ComboBox4 = make("ComboBox4", {"1", "2", "4", "8"}, false);
    // Default values are 16, 2, -1 and 1; findText finds "1" at index 0 of the unit box.
    SetValues(TBytesToShow{});

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // As the default button, OK also fires when Enter is pressed in the dialog.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Bytes per row"), ComboBox1);
    form->addRow(QStringLiteral("Bytes per clumn"), ComboBox2);
    form->addRow(QStringLiteral("Bytes per block"), ComboBox3);
    form->addRow(QStringLiteral("Bytes per unit"), ComboBox4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    // showEvent centres the dialog using this fixed size.
    setFixedSize(252, 192);
}

void TForm4::showEvent(QShowEvent* event) {
    // Uses the screen's available geometry, so the centre ignores areas the desktop reserves; a
    // dialog with no screen keeps its position.
    if (const QScreen* screen = this->screen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void TForm4::SetValues(const TBytesToShow& value) {
    ComboBox1->setEditText(QString::number(value.BytesPerRow));
    ComboBox2->setEditText(QString::number(value.BytesPerColumn));
    ComboBox3->setEditText(QString::number(value.BytesPerBlock));
    // The list-only box shows a value only when it is one of its items.
    ComboBox4->setCurrentIndex(ComboBox4->findText(QString::number(value.BytesPerUnit)));
}

TBytesToShow TForm4::Values() const {
    // A default-constructed struct supplies each box's fallback, so an empty row box gives 16.
    const TBytesToShow defaults;
    return {Number(ComboBox1, defaults.BytesPerRow), Number(ComboBox2, defaults.BytesPerColumn),
            Number(ComboBox3, defaults.BytesPerBlock), Number(ComboBox4, defaults.BytesPerUnit)};
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A typed character other than a digit is dropped, Backspace and "-"
        // included. Keys that type nothing (arrows, Delete) and the dialog's
        // own keys (Tab, Enter, Escape) pass.
        switch (key->key()) {
        case Qt::Key_Delete:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            break;
        default:
            // Returning true consumes the key, so neither the box nor its line edit sees it. A key
            // whose text is longer than one character is also dropped, because the test needs size
            // 1.
            if (!text.isEmpty() && !(text.size() == 1 && text[0] >= u'0' && text[0] <= u'9')) {
                return true;
            }
        }
    }
    // Keys that were let through go on to the base class handling, and the watched widget then
    // receives them.
    return QDialog::eventFilter(watched, event);
}

} // namespace korvane
