// What the window asks of the desktop: open a document or link, the help, the
// vendor's pages and mail, show a file in the file manager, start another
// window. Links go through QDesktopServices, so tests see them with
// QDesktopServices::setUrlHandler instead of launching a browser.
#pragma once

#include <QString>
#include <QUrl>

namespace korvane {

inline constexpr char kHomePageAddress[] = "https://quillmar.example/korvane/";
inline constexpr char kOnlineHelpAddress[] = "https://quillmar.example/korvane/help/";
inline constexpr char kSupportMailAddress[] = "support@quillmar.example";
inline constexpr char kSupportMailSubject[] = "Question about Korvane";
// Help files looked for beside the program, in this order.
inline constexpr const char* kHelpFileNames[] = {"help.chm", "help.hlp", "help.htm", "help.html",
                                                 "help.txt"};
inline constexpr char kNewWindowArgument[] = "new_window";

// Opens a document, folder or link with the desktop's default handler.
bool OpenUrl(const QUrl& url);
bool OpenDocument(const QString& path);

// The first help file in `folder` that exists, else the online help page.
QUrl HelpUrl(const QString& folder);
// The help for this program (looked up in the program's own folder).
bool OpenHelp();

QUrl HomePageUrl();
bool OpenHomePage();

// mailto: the support address, subject "Question about Korvane" (encoded).
QUrl SupportMailUrl();
bool OpenSupportMail();

// Shows the file selected in the desktop's file manager through D-Bus
// (org.freedesktop.FileManager1.ShowItems). When no session bus or no file
// manager answers, opens the containing folder instead. The D-Bus call is
// asynchronous so a slow file manager never blocks the caller; the fallback
// may therefore run after this returns.
void RevealInFileManager(const QString& path);

// Starts `program` detached with the single argument "new_window"; the
// program defaults to this executable.
bool StartNewWindow(const QString& program = QString());

} // namespace korvane
