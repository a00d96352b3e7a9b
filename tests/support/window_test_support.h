// Helpers of the comparison window's tests: sample files, and message boxes
// answered from the test as soon as they open.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace testsupport {

inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

// What a box showed when it was answered.
struct TBoxSeen {
    int count = 0;
    QString title;
    QString text;
};

// Answers the next message boxes with `answers`, one per box, as each opens
// (checked on every turn of the event loop, never by waiting a fixed time).
// onOpen, when given, runs while each box is open, before it is answered.
class TBoxAnswerer : public QObject {
public:
    explicit TBoxAnswerer(QList<QMessageBox::StandardButton> answers,
                          std::function<void()> onOpen = {})
        : FAnswers(std::move(answers)), FOnOpen(std::move(onOpen)) {
        FTimer.setInterval(0);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Poll(); });
        FTimer.start();
    }
    const TBoxSeen& Seen() const { return FSeen; }
    QStringList Texts() const { return FTexts; }

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == FLast || FAnswers.isEmpty()) {
            return;
        }
        FLast = box;
        ++FSeen.count;
        FSeen.title = box->windowTitle();
        FSeen.text = box->text();
        FTexts << box->text();
        if (FOnOpen) {
            FOnOpen();
        }
        QAbstractButton* button = box->button(FAnswers.takeFirst());
        if (button == nullptr) {
            // The box has only OK (an error report).
            button = box->button(QMessageBox::Ok);
        }
        button->click();
    }

    QList<QMessageBox::StandardButton> FAnswers;
    std::function<void()> FOnOpen;
    QTimer FTimer;
    QPointer<QMessageBox> FLast;
    TBoxSeen FSeen;
    QStringList FTexts;
};

} // namespace testsupport

namespace testsupport {

// Hands each new modal window (a dialog opened with exec) to handle once, as
// soon as it is open; handle answers it (accepts, rejects, clicks). Polls on
// every turn of the event loop, never waits a fixed time.
class TModalAnswerer : public QObject {
public:
    explicit TModalAnswerer(std::function<void(QWidget*)> handle) : FHandle(std::move(handle)) {
        FTimer.setInterval(0);
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Poll(); });
        FTimer.start();
    }
    int Count() const { return FCount; }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == FLast) {
            return;
        }
        FLast = modal;
        ++FCount;
        FHandle(modal);
    }

    std::function<void(QWidget*)> FHandle;
    QTimer FTimer;
    QPointer<QWidget> FLast;
    int FCount = 0;
};

} // namespace testsupport
