#include "platform/ui/MsgBox.h"

#include "platform/ui/AppInfo.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

namespace plat {

namespace {
MsgBox::Answerer g_answerer;

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case mb::Critical:
        return QMessageBox::Critical;
    case mb::Question:
        return QMessageBox::Question;
    case mb::Exclamation:
        return QMessageBox::Warning;
    case mb::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons buttonsOf(int style)
{
    switch (style & 0x7) {
    case mb::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case mb::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case mb::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case mb::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case mb::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

MsgResult resultOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return MsgResult::Cancel;
    case QMessageBox::Abort:
        return MsgResult::Abort;
    case QMessageBox::Retry:
        return MsgResult::Retry;
    case QMessageBox::Ignore:
        return MsgResult::Ignore;
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    default:
        return MsgResult::Ok;
    }
}
} // namespace

MsgResult MsgBox::show(const QString &text, int style, const QString &title)
{
    const MsgBoxCall call { text, style, title.isEmpty() ? AppInfo::title() : title };
    if (g_answerer)
        return g_answerer(call);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return MsgResult::Ok;
    QMessageBox box(iconOf(style), call.title, text, buttonsOf(style), QApplication::activeWindow());
    return resultOf(box.exec());
}

void MsgBox::setAnswerer(Answerer answerer)
{
    g_answerer = std::move(answerer);
}

MsgBoxRecorder::MsgBoxRecorder(MsgResult answer)
    : m_answer(answer)
{
    MsgBox::setAnswerer([this](const MsgBoxCall &call) {
        m_calls.append(call);
        return m_answer;
    });
}

MsgBoxRecorder::~MsgBoxRecorder()
{
    MsgBox::setAnswerer({});
}

QStringList MsgBoxRecorder::texts() const
{
    QStringList out;
    for (const MsgBoxCall &c : m_calls)
        out.append(c.text);
    return out;
}

} // namespace plat
