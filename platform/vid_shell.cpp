/*
 * Turns the window's desktop requests into URLs and hands each one to QDesktopServices through
 * OpenUrl. The Open* functions pass back OpenUrl's result. Help resolves to the first local help
 * file that exists, else to the online page. RevealInFileManager asks the file manager over the
 * session bus and opens the containing folder when that route fails.
 */
#include "platform/vid_shell.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrlQuery>

namespace korvane {

namespace {

constexpr char kFileManagerService[] = "org.freedesktop.FileManager1";
constexpr char kFileManagerPath[] = "/org/freedesktop/FileManager1";
constexpr char kFileManagerInterface[] = "org.freedesktop.FileManager1";
// A file manager being started by D-Bus activation may take a while; past
// this the folder is opened instead.
constexpr int kFileManagerTimeoutMs = 10000;

// absolutePath resolves a relative path against the current folder, then takes its parent.
// OpenUrl's result is dropped because the caller gets no return value.
void OpenContainingFolder(const QString& path) {
    OpenUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace

bool OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool OpenDocument(const QString& path) {
    return OpenUrl(QUrl::fromLocalFile(path));
}

QUrl HelpUrl(const QString& folder) {
    const QDir dir(folder);
    // The order of kHelpFileNames decides which file wins when several exist. isFile passes over a
    // folder that carries a help name.
    for (const char* name : kHelpFileNames) {
        const QFileInfo file(dir.filePath(QString::fromLatin1(name)));
        if (file.isFile()) {
            return QUrl::fromLocalFile(file.absoluteFilePath());
        }
    }
    return QUrl(QString::fromLatin1(kOnlineHelpAddress));
}

bool OpenHelp() {
    return OpenUrl(HelpUrl(QCoreApplication::applicationDirPath()));
}

QUrl HomePageUrl() {
    return QUrl(QString::fromLatin1(kHomePageAddress));
}

bool OpenHomePage() {
    return OpenUrl(HomePageUrl());
}

QUrl SupportMailUrl() {
    QUrl url;
    url.setScheme("mailto");
    url.setPath(QString::fromLatin1(kSupportMailAddress));
    QUrlQuery query;
    query.addQueryItem("subject", QString::fromLatin1(kSupportMailSubject));
    url.setQuery(query);
    return url;
}

bool OpenSupportMail() {
    return OpenUrl(SupportMailUrl());
}

void RevealInFileManager(const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        OpenContainingFolder(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kFileManagerService, kFileManagerPath,
                                                       kFileManagerInterface, "ShowItems");
    // Fully encoded, so spaces and non-ASCII characters in the path survive as a file URI.
    const QString uri =
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    // ShowItems takes a list of URIs and a startup id; an empty string passes none.
    call << QStringList{uri} << QString();
    // The watcher has no parent and deletes itself in its finished handler. A call that times out
    // also finishes with an error, which triggers the folder fallback.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kFileManagerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [path](QDBusPendingCallWatcher* finished) {
                         if (finished->isError()) {
                             OpenContainingFolder(path);
                         }
                         finished->deleteLater();
                     });
}

bool StartNewWindow(const QString& program) {
    // An empty program means this same executable.
    const QString executable =
        program.isEmpty() ? QCoreApplication::applicationFilePath() : program;
    return QProcess::startDetached(executable, {QString::fromLatin1(kNewWindowArgument)});
}

} // namespace korvane
