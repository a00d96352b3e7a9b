/*
 * Starts the windowed program. Unless the first argument is the new-window argument, it first
 * tries to hand that argument to a running instance while only a core application exists. If that
 * fails, it builds the full application, the main window and an instance server, and runs the
 * event loop. A window started with the new-window argument never listens, so later starts are
 * never forwarded to it.
 */
#include "app/start/window_start.h"

#include "app/cli/cli.h"
#include "app/start/korvane_application.h"
#include "app/workbench/main_window.h"
#include "platform/vid_shell.h"
#include "platform/vid_single_instance.h"

#include <QCoreApplication>
#include <QStringList>

#include <optional>

namespace korvane {

void ConnectInstance(TInstanceServer& server, TfmMainKorvane& window) {
    // The window is the connection's context object, so Qt drops the connection when the window is
    // destroyed and the lambda's reference to it is never used afterwards.
    QObject::connect(&server, &TInstanceServer::payloadReceived, &window,
                     [&window](const QString& path) {
                         if (path.isEmpty()) {
                             window.activateWindow();
                             window.raise();
                         } else {
                             window.ForwardedFile(path);
                         }
                     });
}

int RunWindowProgram(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    // args.value(0) gives an empty string when there are no arguments, so a plain start forwards
    // the empty payload that raises the running window.
    const bool newWindow = args.value(0) == QLatin1String(kNewWindowArgument);
    if (!newWindow) {
        // A second start needs no display: it hands over its first argument
        // (empty asks to raise the window) and ends.
        std::optional<QCoreApplication> probe(std::in_place, argc, argv);
        if (ForwardToRunningInstance(args.value(0))) {
            return 0;
        }
        // The probe must be gone before TKorvaneApplication is built, because Qt allows only one
        // application object at a time.
        probe.reset();
    }
    TKorvaneApplication app(argc, argv);
    app.setApplicationVersion(QString::fromLatin1(kVersion));
    TfmMainKorvane window(args);
    TInstanceServer server;
    if (!newWindow) {
        server.Listen();
        ConnectInstance(server, window);
    }
    window.show();
    // exec returns when the event loop ends, and its value becomes the exit status.
    return app.exec();
}

} // namespace korvane
