// The Legend dialog and its stored colours, and the Bytes-to-show dialog:
// first start, a chosen colour on both panes and after a restart, damaged
// stored values, the boxes' key filter, defaults for empty boxes, and a row
// length a pane refuses.
#include "app/workbench/bytes_dialog.h"
#include "app/workbench/compare_color_store.h"
#include "app/workbench/compare_pair.h"
#include "app/workbench/legend_dialog.h"
#include "app/workbench/main_window.h"
#include "hexeditor/vid_editor_ex.h"
#include "platform/vid_settings_store.h"
#include "tests/support/window_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using korvane::TColor;
using korvane::TCompareColors;
using korvane::TfmMainKorvane;
using korvane::TForm4;
using korvane::TVIDarOdurirEx;
using testsupport::TBoxAnswerer;
using testsupport::TModalAnswerer;
using testsupport::WriteFile;
using Btn = QMessageBox::StandardButton;

namespace {

QString StoreFile() {
    return korvane::TSettingsStore().FileName();
}

void ClearStore() {
    QFile::remove(StoreFile());
}

// Both panes' backgrounds, which must agree.
TColor Backgrounds(TfmMainKorvane& w) {
    TColor seen = w.Pane1().Colors().Background();
    for (TVIDarOdurirEx* p : {&w.Pane1(), &w.Pane2()}) {
        if (p->Colors().Background() != seen || p->Colors().ActiveFieldBackground() != seen) {
            return 0xFFFFFFFF;
        }
    }
    return seen;
}

TColor SwatchColor(TfmMainKorvane& w, int index) {
    const QColor c = w.Form2->Swatch(index)->palette().color(QPalette::Window);
    return static_cast<TColor>(c.red() | c.green() << 8 | c.blue() << 16);
}

// Empties a box with the keys a user has (select all, Delete), then types.
void Retype(QComboBox* box, const QString& keys) {
    QLineEdit* edit = box->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, keys);
}

struct TRow {
    int32_t row, column, block, unit;
};

TRow Layout(TVIDarOdurirEx& p) {
    const auto& c = p.Core();
    return {c.BytesPerRow(), c.BytesPerColumn(), c.BytesPerBlock(), c.BytesPerUnit()};
}

bool operator==(const TRow& a, const TRow& b) {
    return a.row == b.row && a.column == b.column && a.block == b.block && a.unit == b.unit;
}

} // namespace

namespace QTest {
template <> char* toString(const TRow& r) {
    return qstrdup(QByteArray::number(r.row) + "/" + QByteArray::number(r.column) + "/" +
                   QByteArray::number(r.block) + "/" + QByteArray::number(r.unit));
}
} // namespace QTest

class LegendBytesTest : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

private slots:
    void init() { ClearStore(); }

    void firstStartUsesTheDefaultColours() {
        TfmMainKorvane w;
        const TCompareColors expected{0x00FF00, 0x00FFFF, 0xC0DCC0, 0xFFFFFF};
        QCOMPARE(w.Form2->Colors(), expected);
        QCOMPARE(w.Pair().Colors(), expected);
        const TColor swatches[4] = {expected.defc, expected.defsc, expected.exdc, expected.samec};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(SwatchColor(w, i), swatches[i]);
        }
        QCOMPARE(w.Form2->Swatch(3)->objectName(), QStringLiteral("samec"));
        QCOMPARE(Backgrounds(w), TColor(0xFFFFFF));
        QVERIFY(!QFile::exists(StoreFile())); // nothing is written until a colour is chosen
        w.Leng1->trigger();
        QVERIFY(w.Form2->isVisible());
        QCOMPARE(w.Form2->windowTitle(), QStringLiteral("Legend"));
    }

    // A colour chosen on a swatch: shown, applied, stored, and read by the next window.
    void chosenColourIsAppliedAndStored_data() {
        QTest::addColumn<int>("swatch");
        QTest::addColumn<TColor>("color");
        QTest::newRow("same data") << 3 << TColor(0x123456);
        QTest::newRow("different data") << 0 << TColor(0x0000FF);
    }
    void chosenColourIsAppliedAndStored() {
        QFETCH(int, swatch);
        QFETCH(TColor, color);
        TColor opened = 0xFFFFFFFF;
        {
            TfmMainKorvane w;
            w.show();
            w.Leng1->trigger();
            auto& dialog = w.Form2->ColorDialog1;
            dialog.Execute = [&](korvane::TColorDialog& d) {
                opened = d.Color;
                d.Color = color;
                return true;
            };
            QTest::mouseClick(w.Form2->Swatch(swatch), Qt::LeftButton);
            QCOMPARE(SwatchColor(w, swatch), color);
            const TCompareColors now = w.Pair().Colors();
            QCOMPARE(now, w.Form2->Colors());
            QCOMPARE(Backgrounds(w), swatch == 3 ? color : TColor(0xFFFFFF));
            // The dialog opens on the colour last chosen in it, not on the swatch's.
            dialog.Execute = [&](korvane::TColorDialog& d) {
                opened = d.Color;
                return false; // Cancel changes nothing
            };
            QTest::mouseClick(w.Form2->Swatch(swatch == 3 ? 0 : 3), Qt::LeftButton);
            QCOMPARE(opened, color);
            QCOMPARE(w.Pair().Colors(), now);
        }
        TfmMainKorvane again;
        QCOMPARE(SwatchColor(again, swatch), color);
        QCOMPARE(Backgrounds(again), swatch == 3 ? color : TColor(0xFFFFFF));
        const QString name = QString::fromLatin1(korvane::kCompareColorNames[swatch].name);
        QCOMPARE(korvane::TSettingsStore().TryReadInteger(name),
                 std::optional<int32_t>(static_cast<int32_t>(color)));
    }

    // Damaged values keep their defaults; sound ones are used; the window starts.
    void damagedStoredValuesKeepTheDefaults() {
        QDir().mkpath(QFileInfo(StoreFile()).path());
        QFile f(StoreFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[General]\ndefc=green\ndefsc=-5\nexdc=16777216\nsamec=255\n");
        f.close();
        TfmMainKorvane w;
        QCOMPARE(w.Pair().Colors(), (TCompareColors{0x00FF00, 0x00FFFF, 0xC0DCC0, 0x0000FF}));
        QCOMPARE(Backgrounds(w), TColor(0x0000FF));
        QVERIFY(QFile::remove(StoreFile()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[General]\ndefc=1, 2\nsamec=\"\"\nexdc=0x00ff00\n");
        f.close();
        TfmMainKorvane second;
        QCOMPARE(second.Pair().Colors(), TCompareColors{});
    }

    // Each row: what is typed into which box, and the layout both panes get.
    void bytesToShow_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("block");
        // Box 3 is retyped "-1" in the other rows; the "-" is dropped, so it
        // ends up 1, which means no blocks, as -1 does.
        QTest::newRow("row length") << 1 << "24" << 24 << 3 << 1;
        QTest::newRow("letters, minus and Backspace ignored") << 1 << "2x-4\b" << 24 << 3 << 1;
        QTest::newRow("emptied row box") << 1 << "" << 16 << 3 << 1;
        QTest::newRow("emptied column box") << 2 << "" << 20 << 2 << 1;
        QTest::newRow("column") << 2 << "4" << 20 << 4 << 1;
        QTest::newRow("block") << 3 << "8" << 20 << 3 << 8;
        QTest::newRow("emptied block box") << 3 << "" << 20 << 3 << -1;
    }
    void bytesToShow() {
        QFETCH(int, box);
        QFETCH(QString, keys);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, block);
        TfmMainKorvane w;
        w.show();
        // Start from a layout other than the defaults, on pane 1 only: the
        // dialog shows pane 1's and applies to both.
        w.Pane1().Core().SetBytesPerRow(20);
        w.Pane1().Core().SetBytesPerColumn(3);
        w.Pane1().Core().SetBytesPerBlock(4);
        QStringList shown;
        TModalAnswerer answer([&](QWidget* modal) {
            auto* d = qobject_cast<TForm4*>(modal);
            QVERIFY(d != nullptr);
            QComboBox* boxes[4] = {d->ComboBox1, d->ComboBox2, d->ComboBox3, d->ComboBox4};
            for (QComboBox* b : boxes) {
                shown << b->currentText();
            }
            if (box == 3) {
                Retype(d->ComboBox3, keys);
            } else {
                Retype(box == 1 ? d->ComboBox1 : d->ComboBox2, keys);
            }
            if (box != 3) {
                Retype(d->ComboBox3, "-1");
            }
            d->ComboBox4->setCurrentIndex(d->ComboBox4->findText("2"));
            d->BitBtn1->click();
        });
        w.Bytesperrow1->trigger();
        QCOMPARE(answer.Count(), 1);
        QCOMPARE(shown, QStringList({"20", "3", "4", "1"}));
        const TRow expected{row, column, block, 2};
        QCOMPARE(Layout(w.Pane1()), expected);
        QCOMPARE(Layout(w.Pane2()), expected);
    }

    // A refused row length: pane 1 keeps its layout and pane 2 is not touched.
    void refusedRowLengthChangesNeitherPane_data() {
        QTest::addColumn<QString>("rowText");
        QTest::newRow("too long") << "300";
        QTest::newRow("zero") << "0";
    }
    void refusedRowLengthChangesNeitherPane() {
        QFETCH(QString, rowText);
        TfmMainKorvane w;
        w.show();
        w.Pane2().Core().SetBytesPerColumn(3);
        const TRow before1 = Layout(w.Pane1()), before2 = Layout(w.Pane2());
        TModalAnswerer answer([&](QWidget* modal) {
            auto* d = qobject_cast<TForm4*>(modal);
            if (d == nullptr) {
                return; // the error box, answered below
            }
            Retype(d->ComboBox1, rowText);
            Retype(d->ComboBox2, "4");
            d->BitBtn1->click();
        });
        TBoxAnswerer error({Btn::Ok});
        w.Bytesperrow1->trigger();
        QTRY_COMPARE(error.Seen().count, 1);
        QCOMPARE(error.Seen().text, QStringLiteral("Invalid bytes per line argument"));
        QCOMPARE(Layout(w.Pane1()), before1);
        QCOMPARE(Layout(w.Pane2()), before2);
    }

    void cancelChangesNothing() {
        TfmMainKorvane w;
        w.show();
        TModalAnswerer answer([&](QWidget* modal) {
            auto* d = qobject_cast<TForm4*>(modal);
            QVERIFY(d != nullptr);
            Retype(d->ComboBox1, "32");
            d->BitBtn2->click();
        });
        w.Bytesperrow1->trigger();
        QCOMPARE(answer.Count(), 1);
        QCOMPARE(w.Pane1().Core().BytesPerRow(), 16);
        QCOMPARE(w.Pane2().Core().BytesPerRow(), 16);
    }
};

QTEST_MAIN(LegendBytesTest)
#include "legend_bytes_test.moc"
