#include "platform/ui/MsgBox.h"

#include "platform/ui/AppInfo.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>
#include <QStyle>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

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

// The box sizes itself to its text, and the window frame cuts a title wider than that to "…": it is
// made at least as wide as a window manager's title bar needs to show the whole title, in the bold
// title face, beside the window's icon at the left and the minimise, maximise and close buttons at
// the right, each a square of the title bar's height, a quarter of that height apart and from the ends.
void holdTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    QFont face = QApplication::font("QMdiSubWindowTitleBar");
    face.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    int needed = int(std::ceil(QFontMetricsF(face).horizontalAdvance(box.windowTitle()))) + 4 * bar + 6 * (bar / 4);
    // No wider than the screen, where a title that long is cut whatever the box does.
    if (const QScreen *screen = box.screen())
        needed = std::min(needed, screen->availableGeometry().width());
    // The box's own sizing takes the width its layout needs at least.
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(needed - margins.left() - margins.right(), 0, QSizePolicy::Minimum),
        grid->rowCount(), 0, 1, grid->columnCount());
}

// A run of text with no place to break a line in it (a long path or file name) wider than a box's
// usual line would make the box as wide as the screen, or wider, and cut the rest of its line (the
// reason, after the path) at the screen's edge: such a run gives up its middle to "…".
QString shortenUnbreakableRuns(const QString &text, const QFontMetricsF &metrics, qreal room)
{
    QString shown;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype end = lines.toNextBoundary(); end != -1; end = lines.toNextBoundary()) {
        qsizetype core = end;
        while (core > start && text.at(core - 1).isSpace())
            --core;
        const QString run = text.mid(start, core - start);
        shown += metrics.horizontalAdvance(run) > room ? metrics.elidedText(run, Qt::ElideMiddle, room) : run;
        shown += QStringView(text).mid(core, end - core);
        start = end;
    }
    return shown;
}

// The box's line: half the screen, at most 500 pixels, as the box itself wraps its text.
void holdLongRuns(QMessageBox &box)
{
    const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QScreen *screen = box.screen();
    if (!label || !screen)
        return;
    const qreal room = std::min(screen->availableGeometry().width() / 2, 500);
    const QString shown = shortenUnbreakableRuns(box.text(), QFontMetricsF(label->font()), room);
    if (shown != box.text())
        box.setText(shown);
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
    holdTitle(box);
    holdLongRuns(box);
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
