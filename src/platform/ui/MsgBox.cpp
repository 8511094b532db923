#include "platform/ui/MsgBox.h"

#include "platform/core/AppInfo.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextLayout>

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

// Characters that end a path where it stands in a sentence: spaces, quotes, brackets and the full-width
// punctuation that a Chinese sentence puts after it, and the characters no file name may hold.
bool endsPath(QChar c)
{
    static const QString enders = QStringLiteral("\"'<>|*?“”‘’「」『』《》（）【】：，。；！？、");
    return c.isSpace() || enders.contains(c);
}

bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// "/" or "\" (so also "\\server"), "~/", "./", "../" (with either separator), or a drive, "C:\".
bool startsAtRoot(QStringView word)
{
    qsizetype at = 0;
    if (word.startsWith(QLatin1String("..")))
        at = 2;
    else if (word.startsWith(u'.') || word.startsWith(u'~'))
        at = 1;
    else if (word.size() > 1 && word.at(0).unicode() < 0x80 && word.at(0).isLetter() && word.at(1) == u':')
        at = 2;
    return word.size() > at && isSeparator(word.at(at));
}

// A file's or folder's path: a separator and a letter, and either a root or a folder before a file
// name with an extension ("reports/月报.xlsx"). An address with a scheme ("http://") is not one: it is
// read to be typed, so it keeps every character, as do numbers written with slashes (dates, ratios)
// and names or identifiers that merely hold one.
bool isPath(QStringView word)
{
    if (word.contains(QLatin1String("://")))
        return false;
    const auto separator = std::find_if(word.rbegin(), word.rend(), isSeparator);
    if (separator == word.rend() || std::none_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); }))
        return false;
    if (startsAtRoot(word))
        return true;
    QStringView name = word.last(separator - word.rbegin());
    while (!name.isEmpty() && QLatin1String(".,;:!)]").contains(name.back()))
        name.chop(1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QStringView extension = dot > 0 ? name.mid(dot + 1) : QStringView();
    return separator + 1 != word.rend() && !extension.isEmpty() && extension.size() <= 6
        && std::all_of(
            extension.begin(), extension.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); })
        && std::any_of(extension.begin(), extension.end(), [](QChar c) { return c.isLetter(); });
}

// Whether the characters [from, to) of text lie in a path.
bool inPath(const QString &text, qsizetype from, qsizetype to)
{
    qsizetype start = from;
    while (start > 0 && !endsPath(text.at(start - 1)))
        --start;
    qsizetype end = to;
    while (end < text.size() && !endsPath(text.at(end)))
        ++end;
    return isPath(QStringView(text).mid(start, end - start));
}

// A run broken at character boundaries (never inside a character made of several code points) into
// lines no wider than room.
QString brokenAcrossLines(const QString &run, const QFont &font, qreal room)
{
    QTextLayout layout(run, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        lines << run.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines.join(u'\n');
}

// A run of text with no place to break a line in it wider than a box's usual line would make the box
// as wide as the screen, or wider, and cut the rest of its line at the screen's edge. A path gives up
// its middle to "…": its folder and its ending tell which file it is. Any other run (a number, a name,
// an identifier, an address) holds characters the reader needs: it is broken across lines whole.
QString fitUnbreakableRuns(const QString &text, const QFont &font, qreal room)
{
    const QFontMetricsF metrics(font);
    QString shown;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype end = lines.toNextBoundary(); end != -1; end = lines.toNextBoundary()) {
        qsizetype core = end;
        while (core > start && text.at(core - 1).isSpace())
            --core;
        const QString run = text.mid(start, core - start);
        if (metrics.horizontalAdvance(run) <= room)
            shown += run;
        else if (inPath(text, start, core))
            shown += metrics.elidedText(run, Qt::ElideMiddle, room);
        else
            shown += brokenAcrossLines(run, font, room);
        shown += QStringView(text).mid(core, end - core);
        start = end;
    }
    return shown;
}

// The box's line: the label's part of the box's usual width (half the screen, at most 500 pixels, as
// the box itself wraps its text) beside the icon and the margins, less a pixel that the label's own
// measure of a line may round away. A run fitted to it leaves the box at that width.
void holdLongRuns(QMessageBox &box)
{
    const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QLayout *layout = box.layout();
    const QScreen *screen = box.screen();
    if (!label || !layout || !screen)
        return;
    layout->activate();
    const int beside = label->x() + layout->contentsMargins().right();
    const qreal room = std::min(screen->availableGeometry().width() / 2, 500) - beside - 1;
    const QString shown = fitUnbreakableRuns(box.text(), label->font(), room);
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
    QMessageBox box(iconOf(style), call.title, text, buttonsOf(style), Modal::owner());
    // Messages are plain text: a name from the database never reads as markup, and the lines a long
    // run is broken into stay lines.
    box.setTextFormat(Qt::PlainText);
    // The label's place is measured before a long title widens the box.
    holdLongRuns(box);
    holdTitle(box);
    return resultOf(Modal::exec(box));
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
