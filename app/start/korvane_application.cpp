/*
 * Sets up the application object, which names the application and catches each standard exception
 * escaping an event handler. It reports the exception in an error box instead of letting the
 * program end.
 */
#include "app/start/korvane_application.h"

#include <QMessageBox>
#include <QMetaObject>

#include <exception>

namespace korvane {

TKorvaneApplication::TKorvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Korvane"));
    setOrganizationName(QStringLiteral("Quillmar"));
    setApplicationDisplayName(QStringLiteral("Korvane"));
}

bool TKorvaneApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        // Qt's own frames are not exception safe: the box runs on a clean stack.
        const QString message = QString::fromUtf8(e.what());
        QMetaObject::invokeMethod(
            this,
            [message] {
                QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Korvane"),
                                      message);
            },
            Qt::QueuedConnection);
    }
    // Reached only after a caught exception; the event then counts as unhandled.
    return false;
}

} // namespace korvane
