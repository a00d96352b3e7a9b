// The application object of the window: an exception that escapes a handler
// is shown in a message box (title "Korvane") and the program keeps running.
#pragma once

#include <QApplication>

namespace korvane {

class TKorvaneApplication : public QApplication {
    Q_OBJECT

public:
    TKorvaneApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace korvane
