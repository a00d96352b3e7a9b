// The Bytes-to-show dialog: four boxes for bytes per row, column, block and
// unit. Only the digits 0 to 9 can be typed into them; a box that holds no
// number gives its default.
#pragma once

#include "app/workbench/bytes_to_show.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace korvane {

class TForm4 : public QDialog {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr; // bytes per row
    QComboBox* ComboBox2 = nullptr; // bytes per column
    QComboBox* ComboBox3 = nullptr; // bytes per block
    QComboBox* ComboBox4 = nullptr; // bytes per unit (list only)
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel

    // Fills the boxes (decimal).
    void SetValues(const TBytesToShow& value);
    // What the boxes hold, with the default for each that is not a number.
    TBytesToShow Values() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Centred on the screen each time it opens.
    void showEvent(QShowEvent* event) override;
};

} // namespace korvane
