#pragma once

// Answers a modal window that the code under test is about to open with exec(), within a bounded
// wait. A zero timer that misses the window would leave exec() waiting for ever; this looks again
// every few milliseconds and, when the window has not come by the deadline, closes whatever modal
// or popup window is open so that exec() returns, and says so: the test then fails plainly.
//
//     ModalWait<QMessageBox> wait([&](QMessageBox *box) { seen = box->text(); box->accept(); });
//     plat::MsgBox::show(...);            // returns once the handler closed the box
//     QVERIFY2(wait.answered(), qPrintable(wait.why()));

#include "Wait.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

template <class Window = QWidget>
class ModalWait
{
public:
    explicit ModalWait(std::function<void(Window *)> answer, int boundMs = waitfor::Bound)
        : m_state(std::make_shared<State>())
    {
        m_state->answer = std::move(answer);
        m_state->boundMs = boundMs;
        m_state->clock.start();
        auto *timer = new QTimer;
        m_timer = timer;
        timer->setInterval(5);
        std::weak_ptr<State> weak = m_state;
        QObject::connect(timer, &QTimer::timeout, timer, [weak, timer] {
            const std::shared_ptr<State> s = weak.lock();
            if (!s || s->done) {
                timer->stop();
                return;
            }
            if (Window *w = found()) {
                s->done = true;
                s->answered = true;
                timer->stop();
                s->answer(w);
                return;
            }
            if (s->clock.elapsed() >= s->boundMs) {
                s->done = true;
                timer->stop();
                closeAnyModal();
            }
        });
        timer->start();
    }

    ~ModalWait()
    {
        if (m_timer)
            m_timer->deleteLater();
    }

    ModalWait(const ModalWait &) = delete;
    ModalWait &operator=(const ModalWait &) = delete;

    // The window came and the handler ran.
    bool answered() const { return m_state->answered; }
    QString why() const
    {
        return answered() ? QString()
                          : QStringLiteral("no %1 came within %2 ms")
                                .arg(QLatin1String(Window::staticMetaObject.className()))
                                .arg(m_state->boundMs);
    }

private:
    struct State
    {
        std::function<void(Window *)> answer;
        int boundMs = 0;
        QElapsedTimer clock;
        bool done = false;
        bool answered = false;
    };

    // The window, once the window system shows it. Answered before, it would be closed ahead of
    // the window system's own reports of its showing (its activation among them), which then make a
    // window that is gone the active one and leave the focus nowhere.
    static Window *found()
    {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            if (auto *w = qobject_cast<Window *>(popup); w && shown(w))
                return w;
        }
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *w = qobject_cast<Window *>(modal); w && w->isVisible() && shown(w))
                return w;
        }
        return nullptr;
    }

    static bool shown(QWidget *w) { return w->windowHandle() && w->windowHandle()->isExposed(); }

    static void closeAnyModal()
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }

    std::shared_ptr<State> m_state;
    QPointer<QTimer> m_timer;
};
