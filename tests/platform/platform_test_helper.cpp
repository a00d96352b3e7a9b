// A second process for the platform tests, driven by its first argument:
//   listen                 become the running instance; print "listening" (or
//                          "busy" and exit 2), then "raise" or "path:P" per payload
//   forward ARG            hand ARG to the running instance; exit 0, or 3 if none
//   read-setting NAME      print the stored integer, or "missing"
//   write-setting NAME N   store N; exit 0, or 4 when it could not be written
//   file-manager           own org.freedesktop.FileManager1 on the session bus,
//                          print "ready", then "show:URI" per item shown;
//                          Ping answers "pong"
//   new_window             write the arguments to $KORVANE_HELPER_MARK
// It ends by itself after a minute so that a failed test leaves nothing behind.
#include "platform/vid_settings_store.h"
#include "platform/vid_single_instance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

void Say(const QString& line) {
    std::fputs((line + '\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public slots:
    void ShowItems(const QStringList& uris, const QString& /*startupId*/) {
        for (const QString& uri : uris) {
            Say("show:" + uri);
        }
    }
    QString Ping() { return "pong"; }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    QTimer::singleShot(std::chrono::minutes(1), &app, [] { QCoreApplication::exit(9); });

    if (mode == "listen") {
        korvane::TInstanceServer server;
        if (!server.Listen()) {
            Say("busy");
            return 2;
        }
        QObject::connect(
            &server, &korvane::TInstanceServer::payloadReceived,
            [](const QString& path) { Say(path.isEmpty() ? "raise" : "path:" + path); });
        Say("listening");
        return app.exec();
    }
    if (mode == "forward") {
        return korvane::ForwardToRunningInstance(args.value(1), std::chrono::milliseconds(0)) ? 0
                                                                                              : 3;
    }
    if (mode == "read-setting") {
        const auto value = korvane::TSettingsStore().TryReadInteger(args.value(1));
        Say(value ? QString::number(*value) : QString("missing"));
        return 0;
    }
    if (mode == "write-setting") {
        return korvane::TSettingsStore().WriteInteger(args.value(1), args.value(2).toInt()) ? 0 : 4;
    }
    if (mode == "file-manager") {
        FakeFileManager manager;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerObject("/org/freedesktop/FileManager1", &manager,
                                QDBusConnection::ExportAllSlots) ||
            !bus.registerService("org.freedesktop.FileManager1")) {
            Say("cannot register");
            return 5;
        }
        Say("ready");
        return app.exec();
    }
    if (mode == "new_window") {
        QFile mark(qEnvironmentVariable("KORVANE_HELPER_MARK"));
        if (!mark.open(QIODevice::WriteOnly)) {
            return 6;
        }
        mark.write(args.join(' ').toUtf8());
        return 0;
    }
    Say("unknown mode");
    return 1;
}

#include "platform_test_helper.moc"
