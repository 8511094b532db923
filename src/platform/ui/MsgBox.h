#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace plat {

// Styles as the forms write them: buttons in the low bits, icon in the 16s.
namespace mb {
constexpr int OkOnly = 0;
constexpr int OkCancel = 1;
constexpr int AbortRetryIgnore = 2;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
} // namespace mb

enum class MsgResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MsgBoxCall
{
    QString text;
    int style = 0;
    QString title;
};

// Every message box of the program goes through here, so tests can answer them.
class MsgBox
{
public:
    using Answerer = std::function<MsgResult(const MsgBoxCall &)>;

    // An empty title shows the application title.
    static MsgResult show(const QString &text, int style = mb::OkOnly, const QString &title = QString());

    // Replaces the modal box (tests). An empty answerer restores the real box.
    static void setAnswerer(Answerer answerer);
};

// Installs an answerer for its lifetime and records every box shown.
class MsgBoxRecorder
{
public:
    explicit MsgBoxRecorder(MsgResult answer = MsgResult::Ok);
    ~MsgBoxRecorder();
    MsgBoxRecorder(const MsgBoxRecorder &) = delete;
    MsgBoxRecorder &operator=(const MsgBoxRecorder &) = delete;

    void setAnswer(MsgResult answer) { m_answer = answer; }
    const QList<MsgBoxCall> &calls() const { return m_calls; }
    QStringList texts() const;
    void clear() { m_calls.clear(); }

private:
    QList<MsgBoxCall> m_calls;
    MsgResult m_answer;
};

} // namespace plat
