// The application's safety net: an exception escaping an event handler is
// shown in a box titled "Korvane" and the program keeps running.
#include "app/start/korvane_application.h"
#include "tests/support/window_test_support.h"

#include <QtTest>

#include <stdexcept>

namespace {

// Throws from its event handler, as a command without its own catch would.
class TThrower : public QObject {
public:
    int Handled = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            ++Handled;
            throw std::runtime_error("Cannot open /nowhere.\r\n(No such file or directory.)");
        }
        return QObject::event(event);
    }
};

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void escapedExceptionIsShownAndTheLoopGoesOn() {
        TThrower thrower;
        testsupport::TBoxAnswerer answerer({QMessageBox::Ok, QMessageBox::Ok});
        for (int i = 1; i <= 2; ++i) {
            QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
            QTRY_COMPARE(answerer.Seen().count, i);
            QCOMPARE(thrower.Handled, i);
            QCOMPARE(answerer.Seen().title, QStringLiteral("Korvane"));
            QCOMPARE(answerer.Seen().text,
                     QStringLiteral("Cannot open /nowhere.\r\n(No such file or directory.)"));
        }
    }
};

int main(int argc, char** argv) {
    korvane::TKorvaneApplication app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
