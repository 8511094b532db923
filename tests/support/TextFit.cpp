#include "TextFit.h"

#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegion>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <utility>

namespace textfit {

namespace {

    QString nameOf(const QWidget *w)
    {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    }

    QString pathOf(const QWidget *w, const QWidget *root)
    {
        QStringList names;
        for (const QWidget *p = w; p && p != root; p = p->parentWidget())
            names.prepend(nameOf(p));
        return names.join(QLatin1Char('/'));
    }

    QRect rectIn(const QWidget *w, const QWidget *root, const QRect &local)
    {
        return local.translated(w->mapTo(root, QPoint(0, 0)));
    }

    QRect rectIn(const QWidget *w, const QWidget *root) { return rectIn(w, root, w->rect()); }

    QSize lineBlock(const QFontMetrics &fm, const QString &text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        int width = 0;
        for (const QString &line : lines)
            width = std::max(width, fm.horizontalAdvance(line));
        return { width, int(lines.size()) * fm.height() };
    }

    // Where the lines' ink lies once aligned in the box as a label or button aligns them: across, from
    // the first inked pixel to the last; down, the lines' block (cut to the box for one line).
    QRect inkRect(const QFontMetrics &fm, const QString &text, const QRect &box, Qt::Alignment alignment)
    {
        QSize block = lineBlock(fm, text);
        if (!text.contains(QLatin1Char('\n')))
            block.setHeight(std::min(block.height(), box.height()));
        const QRect lines = QStyle::alignedRect(Qt::LeftToRight, alignment, block, box);
        int left = INT_MAX;
        int right = INT_MIN;
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (line.isEmpty())
                continue;
            const int advance = fm.horizontalAdvance(line);
            // The tight rectangle counts leading blanks as ink: the ink starts after them.
            qsizetype blanks = 0;
            while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
                ++blanks;
            if (blanks == line.size())
                continue;
            const int lead = fm.horizontalAdvance(line.left(blanks));
            const QRect ink = fm.tightBoundingRect(line.mid(blanks));
            int x = box.left();
            if (alignment & Qt::AlignRight)
                x = box.right() + 1 - advance;
            else if (alignment & Qt::AlignHCenter)
                x = box.left() + (box.width() - advance) / 2;
            left = std::min(left, x + lead + ink.left());
            right = std::max(right, x + lead + ink.right());
        }
        if (left > right)
            return QRect();
        return QRect(QPoint(left, lines.top()), QPoint(right, lines.bottom()));
    }

    // The widget, or the innermost of its containers up to root, that cuts `r` (root's coordinates).
    const QWidget *cutter(const QWidget *w, const QWidget *root, const QRect &r)
    {
        for (const QWidget *p = w;; p = p->parentWidget()) {
            if (!rectIn(p, root).contains(r))
                return p;
            if (p == root)
                return nullptr;
        }
    }

    // The circle of an option button or the square of a check box, in its own coordinates; null for
    // other controls.
    QRect markRect(const QWidget *w)
    {
        QStyle::SubElement indicator;
        if (qobject_cast<const QRadioButton *>(w))
            indicator = QStyle::SE_RadioButtonIndicator;
        else if (qobject_cast<const QCheckBox *>(w))
            indicator = QStyle::SE_CheckBoxIndicator;
        else
            return QRect();
        QStyleOptionButton opt;
        opt.initFrom(w);
        return w->style()->subElementRect(indicator, &opt, w);
    }

    QString markName(const QWidget *w)
    {
        return qobject_cast<const QRadioButton *>(w) ? QStringLiteral("circle") : QStringLiteral("square");
    }

    // An option button or check box without a caption set on a frame's title, over the blanks that
    // begin it: it paints only its circle or square there, which must leave the title's text clear.
    bool isCaptionMark(const QWidget *w, const QWidget *c)
    {
        const auto *b = qobject_cast<const QAbstractButton *>(c);
        return qobject_cast<const QGroupBox *>(w) && b && b->text().isEmpty() && !markRect(b).isNull();
    }

    bool isPlainContainer(const QWidget *s)
    {
        const QMetaObject *m = s->metaObject();
        if (m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject || qobject_cast<const QGroupBox *>(s))
            return true;
        // A label without text or picture paints only its frame.
        const auto *l = qobject_cast<const QLabel *>(s);
        return l && l->text().isEmpty() && l->pixmap().isNull();
    }

    // Whether s (or what it holds) paints over the rectangle r of root.
    bool paintsOver(const QWidget *s, const QRect &r, const QWidget *root)
    {
        if (s->isHidden() || s->isWindow() || !rectIn(s, root).intersects(r))
            return false;
        if (s->autoFillBackground() || s->testAttribute(Qt::WA_OpaquePaintEvent))
            return true;
        // A label on the window's back paints its text (and frame), not its whole box.
        if (const auto *l = qobject_cast<const QLabel *>(s); l && !l->text().isEmpty() && l->pixmap().isNull()) {
            const QFontMetrics fm = l->fontMetrics();
            const QRect box = l->contentsRect();
            const QRect text = l->wordWrap() ? fm.boundingRect(box, int(l->alignment() | Qt::TextWordWrap), l->text())
                                             : inkRect(fm, l->text(), box, l->alignment());
            if (rectIn(s, root, text).intersects(r))
                return true;
            return l->frameShape() != QFrame::NoFrame && !rectIn(s, root, box).contains(r);
        }
        if (!isPlainContainer(s))
            return true;
        // A frame or group box draws its border (and title), not its inside.
        const auto *f = qobject_cast<const QFrame *>(s);
        if ((f && f->frameShape() != QFrame::NoFrame) || qobject_cast<const QGroupBox *>(s)) {
            if (!rectIn(s, root, s->contentsRect()).contains(r))
                return true;
        }
        for (const QObject *o : s->children()) {
            const auto *c = qobject_cast<const QWidget *>(o);
            if (c && paintsOver(c, r, root))
                return true;
        }
        return false;
    }

    // Whether c, inside w or stacked above it, paints over the text r of w (root's coordinates).
    bool coversText(const QWidget *w, const QWidget *c, const QRect &r, const QWidget *root)
    {
        if (!paintsOver(c, r, root))
            return false;
        return !isCaptionMark(w, c) || rectIn(c, root, markRect(c)).intersects(r);
    }

    // A control inside w (a frame's title lies under what the frame holds), stacked above w or above
    // one of its containers, that paints over r.
    const QWidget *coverer(const QWidget *w, const QWidget *root, const QRect &r)
    {
        for (const QObject *o : w->children()) {
            const auto *c = qobject_cast<const QWidget *>(o);
            if (c && coversText(w, c, r, root))
                return c;
        }
        for (const QWidget *level = w; level != root && level->parentWidget(); level = level->parentWidget()) {
            const QObjectList &siblings = level->parentWidget()->children();
            for (qsizetype i = siblings.indexOf(level) + 1; i < siblings.size(); ++i) {
                const auto *s = qobject_cast<const QWidget *>(siblings.at(i));
                if (s && coversText(w, s, r, root))
                    return s;
            }
        }
        return nullptr;
    }

    QString shownButtonText(const QString &text)
    {
        QString shown = text;
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        shown.remove(QLatin1Char('&'));
        shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        return shown;
    }

    // Whether every line's ink lies inside the clip (what the control paints into) once the line is
    // aligned in its box as the control aligns it: ink and advance differ by a pixel either way, so a
    // text whose advance overhangs its margin still reads whole, while one whose digits lose a stroke
    // does not. The tight rectangle is rounded outwards: a pixel past the clip is anti-aliasing.
    bool inkFits(
        const QFontMetrics &fm, const QString &text, const QRect &box, const QRect &clip, Qt::Alignment alignment)
    {
        const QRect ink = inkRect(fm, text, box, alignment);
        return ink.isNull() || (ink.left() >= clip.left() - 1 && ink.right() <= clip.right() + 1);
    }

    struct Painted
    {
        QString text;
        QRect box; // where the control lays the text out, in the control's coordinates
        QSize needed;
        Qt::Alignment alignment;
        bool checkHeight = false;
        bool wrapped = false; // laid out at the box's width, breaking lines where the text may break
        QFont font;
    };

    OwnPaintReader &ownPaintReader()
    {
        static OwnPaintReader reader;
        return reader;
    }

    bool paintedText(const QWidget *w, Painted *p)
    {
        if (const auto *l = qobject_cast<const QLabel *>(w)) {
            if (!l->pixmap().isNull() || l->text().isEmpty())
                return false;
            if (const std::optional<OwnPaint> own = ownPaintReader() ? ownPaintReader()(w) : std::nullopt) {
                // Measured as drawn: each line whole, the block inside the box (turned, across it).
                const QFontMetrics fm = l->fontMetrics();
                p->text = own->lines.join(QLatin1Char('\n'));
                p->box = l->rect();
                p->font = l->font();
                p->alignment = own->alignment;
                p->needed = lineBlock(fm, p->text);
                if (own->turned)
                    p->needed.transpose();
                p->checkHeight = true;
                return true;
            }
            p->text = l->text();
            if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(p->text))) {
                QTextDocument doc;
                doc.setHtml(p->text);
                p->text = doc.toPlainText();
            }
            const QFontMetrics fm = l->fontMetrics();
            const int m = l->margin();
            QRect box = l->contentsRect().adjusted(m, m, -m, -m);
            int indent = l->indent();
            if (indent < 0 && l->frameWidth() > 0)
                indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
            if (indent > 0) {
                if (l->alignment() & Qt::AlignLeft)
                    box.setLeft(box.left() + indent);
                if (l->alignment() & Qt::AlignRight)
                    box.setRight(box.right() - indent);
            }
            p->box = box;
            p->alignment = l->alignment();
            p->font = l->font();
            if (l->wordWrap()) {
                p->needed = fm.boundingRect(box, int(l->alignment() | Qt::TextWordWrap), p->text).size();
                p->checkHeight = true;
                p->wrapped = true;
            } else {
                p->needed = lineBlock(fm, p->text);
                p->checkHeight = p->text.contains(QLatin1Char('\n'));
            }
            return true;
        }
        if (const auto *g = qobject_cast<const QGroupBox *>(w)) {
            if (g->title().isEmpty())
                return false;
            // The title as the style places it: on the frame's top edge, as wide as its text.
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.textAlignment = g->alignment();
            opt.lineWidth = 1;
            opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            opt.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
            p->text = g->title();
            const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
            // Down, only the inked band: the line's descent reaches below the frame's top edge, where
            // what the frame holds may start.
            const QFontMetrics fm = g->fontMetrics();
            const QRect ink = fm.tightBoundingRect(p->text);
            const int baseline = label.top() + (label.height() - fm.height()) / 2 + fm.ascent();
            p->box = QRect(label.left(), baseline + ink.top(), label.width(), ink.height());
            p->needed = lineBlock(fm, p->text);
            p->font = g->font();
            p->alignment = Qt::AlignCenter;
            p->checkHeight = false;
            return true;
        }
        const auto *b = qobject_cast<const QAbstractButton *>(w);
        if (!b || b->text().isEmpty())
            return false;
        QStyle::SubElement contents;
        if (qobject_cast<const QPushButton *>(b))
            contents = QStyle::SE_PushButtonContents;
        else if (qobject_cast<const QRadioButton *>(b))
            contents = QStyle::SE_RadioButtonContents;
        else if (qobject_cast<const QCheckBox *>(b))
            contents = QStyle::SE_CheckBoxContents;
        else
            return false;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        QRect box = b->style()->subElementRect(contents, &opt, b);
        if (!b->icon().isNull())
            box.setLeft(box.left() + b->iconSize().width() + 4);
        p->text = shownButtonText(b->text());
        p->box = box;
        p->needed = lineBlock(b->fontMetrics(), p->text);
        p->font = b->font();
        p->alignment = contents == QStyle::SE_PushButtonContents ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
        p->checkHeight = false;
        return true;
    }

    bool isTextControl(const QWidget *w)
    {
        return qobject_cast<const QLabel *>(w) || qobject_cast<const QPushButton *>(w)
            || qobject_cast<const QRadioButton *>(w) || qobject_cast<const QCheckBox *>(w)
            || qobject_cast<const QGroupBox *>(w);
    }

    // An option button's circle or a check box's square that its own box cuts.
    QString cutIndicator(const QWidget *w)
    {
        const QRect mark = markRect(w);
        if (mark.isNull() || w->rect().contains(mark))
            return QString();
        return QStringLiteral("its box (%1) cuts its %2 (%3)")
            .arg(QStringLiteral("%1×%2 px").arg(w->width()).arg(w->height()), markName(w),
                QStringLiteral("%1×%2 px").arg(mark.width()).arg(mark.height()));
    }

    QString sizeText(const QSize &s) { return QStringLiteral("%1×%2 px").arg(s.width()).arg(s.height()); }

    QString rectText(const QRect &r)
    {
        return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    bool isWorkingControl(const QWidget *w)
    {
        return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
            || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const QAbstractItemView *>(w);
    }

    // A part of another control (a box's field, a list's scroll bar, what a grid holds): the control is
    // what is checked.
    bool isPartOfControl(const QWidget *w, const QWidget *root)
    {
        for (const QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
            const auto *scroller = qobject_cast<const QAbstractScrollArea *>(p);
            if (isWorkingControl(p) || (scroller && !qobject_cast<const QScrollArea *>(p)))
                return true;
        }
        return false;
    }

    // The scrolling area whose viewport w is, or null.
    const QAbstractScrollArea *scrollerOf(const QWidget *w)
    {
        const auto *scroller = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
        return scroller && scroller->viewport() == w ? scroller : nullptr;
    }

    // Whether w paints its whole box: a panel that fills its background, a control that paints every
    // pixel itself, a box a style sheet gives a background, a list, tree or grid (their views fill).
    bool paintsWholeBox(const QWidget *w)
    {
        if (w->autoFillBackground() || w->testAttribute(Qt::WA_OpaquePaintEvent)
            || w->testAttribute(Qt::WA_NoSystemBackground))
            return true;
        if (w->testAttribute(Qt::WA_StyledBackground)) {
            // Style sheets cascade: a background given on the way down fills the box.
            for (const QWidget *p = w; p; p = p->parentWidget()) {
                if (p->styleSheet().contains(QLatin1String("background")))
                    return true;
            }
            if (qApp->styleSheet().contains(QLatin1String("background")))
                return true;
        }
        const auto *scroller = qobject_cast<const QAbstractScrollArea *>(w);
        return scroller && scroller->viewport()
            && (scroller->viewport()->autoFillBackground()
                || scroller->viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
    }

    // What w, standing at `at` in the coordinates of its parent's level, or what it holds hides of that
    // level within clip: the boxes that paint their whole box.
    void addHidden(const QWidget *w, const QPoint &at, const QRect &clip, QRegion &hidden)
    {
        if (w->isHidden() || w->isWindow())
            return;
        const QRect box = QRect(at, w->size()) & clip;
        if (box.isEmpty())
            return;
        if (paintsWholeBox(w)) {
            hidden += box;
            return;
        }
        for (const QObject *o : w->children()) {
            if (const auto *c = qobject_cast<const QWidget *>(o))
                addHidden(c, at + c->pos(), box, hidden);
        }
    }

    // The offsets d for which r moved by d lies wholly inside `room`.
    QRect offsetsInside(const QRect &r, const QRect &room)
    {
        return QRect(room.topLeft() - r.topLeft(), room.bottomRight() - r.bottomRight());
    }

    // The offsets d for which r moved by d meets `box`.
    QRect offsetsMeeting(const QRect &r, const QRect &box)
    {
        return QRect(box.topLeft() - r.bottomRight(), box.bottomRight() - r.topLeft());
    }

    // Each offset of `offsets` with each of `shifts` added.
    QRegion widened(const QRegion &offsets, const QRect &shifts)
    {
        QRegion out;
        for (const QRect &o : offsets)
            out += QRect(o.topLeft() + shifts.topLeft(), o.bottomRight() + shifts.bottomRight());
        return out;
    }

    // The shifts a scroll bar adds to what its area shows: none where it does not show. Raising its
    // value by v moves what the area shows by -v.
    std::pair<int, int> shiftsOf(const QScrollBar *bar)
    {
        if (!bar->isVisible())
            return { 0, 0 };
        return { bar->value() - bar->maximum(), bar->value() - bar->minimum() };
    }

    // Why w cannot be brought into view, or empty.
    QString whyOutOfReach(const QWidget *w, const QWidget *root)
    {
        // r: where w stands in the coordinates of the parent reached; offsets: the moves of r that the
        // scrolling areas on the way can make (each keeping w wholly in its view) and that leave some
        // of w uncovered by what is stacked above it.
        QRect r = w->rect();
        QRegion offsets(0, 0, 1, 1);
        bool inRoot = true;
        for (const QWidget *child = w, *p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
            r.translate(child->pos());
            if (const QAbstractScrollArea *scroller = scrollerOf(p)) {
                const auto [left, right] = shiftsOf(scroller->horizontalScrollBar());
                const auto [up, down] = shiftsOf(scroller->verticalScrollBar());
                offsets = widened(offsets, QRect(QPoint(left, up), QPoint(right, down)))
                    & offsetsInside(r, p->rect());
                if (offsets.isEmpty())
                    return QStringLiteral("at %1, out of view of %2 (%3) with no scroll bar that reaches it")
                        .arg(rectText(r), p->isAncestorOf(root) ? QStringLiteral("the client area") : pathOf(p, root),
                            sizeText(p->size()));
            } else {
                offsets &= offsetsInside(r, p->rect());
                if (offsets.isEmpty())
                    return QStringLiteral("at %1, cut by the edge of %2 (%3)")
                        .arg(rectText(r),
                            p == root                ? QStringLiteral("the window")
                                : p->isAncestorOf(root) ? nameOf(p)
                                                        : pathOf(p, root),
                            sizeText(p->size()));
            }
            if (inRoot) {
                // What is stacked above w's branch at this level and paints its whole box hides what
                // lies under it: some of w must show at one of the places it can be moved to (span) to
                // be clicked. Other windows are not looked at: a click raises them.
                const QRect moves = offsets.boundingRect();
                const QRect span(r.topLeft() + moves.topLeft(), r.bottomRight() + moves.bottomRight());
                QRegion hidden;
                QStringList covers;
                const QObjectList &stack = p->children();
                for (qsizetype i = stack.indexOf(child) + 1; i < stack.size(); ++i) {
                    const auto *s = qobject_cast<const QWidget *>(stack.at(i));
                    if (!s)
                        continue;
                    const QRegion before = hidden;
                    addHidden(s, s->pos(), span, hidden);
                    if (hidden != before)
                        covers << pathOf(s, root);
                }
                if (!hidden.isEmpty()) {
                    QRegion showing;
                    for (const QRect &part : QRegion(span) - hidden)
                        showing += offsetsMeeting(r, part);
                    offsets &= showing;
                    if (offsets.isEmpty())
                        return QStringLiteral("at %1, covered by %2")
                            .arg(rectText(rectIn(w, root)), covers.join(QStringLiteral(" and ")));
                }
            }
            if (p == root) {
                for (const QStatusBar *bar : root->findChildren<QStatusBar *>()) {
                    if (bar->isVisible() && !bar->isAncestorOf(w))
                        offsets -= offsetsMeeting(r, rectIn(bar, root));
                }
                if (offsets.isEmpty())
                    return QStringLiteral("at %1, under the status bar").arg(rectText(rectIn(w, root)));
                inRoot = false;
            }
            if (p->isWindow())
                break;
        }
        return QString();
    }

} // namespace

void setOwnPaintReader(OwnPaintReader reader) { ownPaintReader() = std::move(reader); }

QString CutText::describe() const { return QStringLiteral("%1 \"%2\": %3").arg(control, text, why); }

QList<CutText> cutControlTexts(QWidget *root, const QRect &view)
{
    QList<CutText> cuts;
    const QList<QWidget *> all = root->findChildren<QWidget *>();
    for (const QWidget *w : all) {
        if (!w->isVisible() || !isTextControl(w) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (const QString why = cutIndicator(w); !why.isEmpty() && view.contains(rectIn(w, root))) {
            cuts.append({ pathOf(w, root), qobject_cast<const QAbstractButton *>(w)->text(), why });
            continue;
        }
        Painted p;
        if (!paintedText(w, &p))
            continue;
        const QRect whole = rectIn(w, root);
        if (!view.contains(whole))
            continue; // out of view: the reader scrolls or widens the main window
        const QString path = pathOf(w, root);
        // Lines given by the text are measured by their ink, unless the control also wraps them.
        const bool wide = p.wrapped || (p.checkHeight && !p.text.contains(QLatin1Char('\n')))
            ? p.needed.width() > p.box.width()
            : !inkFits(QFontMetrics(p.font), p.text, p.box, w->rect(), p.alignment);
        const bool high = p.checkHeight && p.needed.height() > p.box.height();
        if (wide || high) {
            cuts.append({ path, p.text,
                QStringLiteral("needs %1, its box is %2").arg(sizeText(p.needed), sizeText(p.box.size())) });
            continue;
        }
        QRect text = p.checkHeight ? QStyle::alignedRect(Qt::LeftToRight, p.alignment, p.needed, p.box)
                                   : inkRect(QFontMetrics(p.font), p.text, p.box, p.alignment);
        // The tight rectangle is rounded outwards by a pixel.
        if (text.width() > 2)
            text.adjust(1, 0, -1, 0);
        text = rectIn(w, root, text);
        if (const QWidget *c = cutter(w, root, text)) {
            // Cut by a scrolling panel's edge where a scroll bar that runs that way shows: the reader
            // scrolls. A bar down the side does not bring out what the right edge cuts.
            if (const QAbstractScrollArea *scroller = scrollerOf(c)) {
                const QRect port = rectIn(c, root);
                const bool across = text.left() < port.left() || text.right() > port.right();
                const bool down = text.top() < port.top() || text.bottom() > port.bottom();
                if ((!across || scroller->horizontalScrollBar()->isVisible())
                    && (!down || scroller->verticalScrollBar()->isVisible()))
                    continue;
            }
            cuts.append({ path, p.text,
                QStringLiteral("cut by the edge of %1")
                    .arg(c == root ? QStringLiteral("the window") : pathOf(c, root)) });
            continue;
        }
        if (const QWidget *c = coverer(w, root, text)) {
            const QString what = isCaptionMark(w, c) ? QStringLiteral("the %1 of %2").arg(markName(c), pathOf(c, root))
                                                     : pathOf(c, root);
            cuts.append({ path, p.text, QStringLiteral("covered by %1").arg(what) });
        }
    }
    return cuts;
}

QList<CutText> cutGridCells(const plat::GridWidget &grid, QWidget *root, const QRect &view)
{
    QList<CutText> cuts;
    if (!grid.isVisible())
        return cuts;
    const plat::GridStore &s = grid.store();
    const QWidget *port = grid.viewport();
    const QRect portRect = port->rect();
    const QString path = pathOf(&grid, root);
    QSet<QString> seen;
    for (int r = 0; r < s.rows(); ++r) {
        if (!grid.rowIsVisible(r))
            continue;
        for (int c = 0; c < s.cols(); ++c) {
            if (!grid.colIsVisible(c))
                continue;
            QString text = s.textMatrix(r, c);
            if (text.isEmpty())
                continue;
            // A frozen name the grid ends in "…" reads whole in its tool tip: what it paints must fit.
            const QString shown = grid.cellShownText(r, c);
            if (shown != text && grid.cellToolTip(r, c) == text)
                text = shown;
            const QRect box = grid.cellTextRect(r, c);
            // The whole cell: the text rectangle with the grid's margins.
            const QRect cell = box.adjusted(-2, -1, 3, 2);
            if (box.isEmpty() || !portRect.contains(cell))
                continue;
            const QRect inRoot = rectIn(port, root, cell);
            if (!view.contains(inRoot) || cutter(port, root, inRoot))
                continue;
            const QString key
                = QStringLiteral("%1,%2,%3,%4|").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()) + text;
            if (seen.contains(key))
                continue;
            seen.insert(key);
            const QFontMetrics fm(grid.cellFont(r, c));
            QSize needed;
            bool checkHeight = false;
            if (s.wordWrap() || text.contains(QLatin1Char('\n'))) {
                needed = fm.boundingRect(box, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), text).size();
                checkHeight = true;
            } else {
                needed = lineBlock(fm, text);
            }
            const Qt::Alignment aligned = QStyle::visualAlignment(grid.layoutDirection(), grid.cellTextAlignment(r, c));
            const bool cut = checkHeight ? needed.width() > box.width() || needed.height() > box.height()
                                         : !inkFits(fm, text, box, cell, aligned);
            if (cut)
                cuts.append({ QStringLiteral("%1[%2,%3]").arg(path).arg(r).arg(c), text,
                    QStringLiteral("needs %1, the cell shows %2").arg(sizeText(needed), sizeText(box.size())) });
        }
    }
    return cuts;
}

QStringList cutTexts(QWidget *root, const QRect &view)
{
    QList<CutText> cuts = cutControlTexts(root, view);
    for (const plat::GridWidget *g : root->findChildren<plat::GridWidget *>())
        cuts += cutGridCells(*g, root, view);
    QStringList lines;
    for (const CutText &c : cuts)
        lines << c.describe();
    return lines;
}

QStringList outOfReach(QWidget *root)
{
    QStringList lines;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible() || !isWorkingControl(w) || isPartOfControl(w, root))
            continue;
        if (const QString why = whyOutOfReach(w, root); !why.isEmpty()) {
            const auto *b = qobject_cast<const QAbstractButton *>(w);
            lines << CutText { pathOf(w, root), b ? shownButtonText(b->text()) : QString(), why }.describe();
        }
    }
    return lines;
}

QString cellNotWholeInView(const plat::GridWidget &grid, int r, int c, const QWidget *area)
{
    const QString text = grid.store().textMatrix(r, c);
    const QRect box = grid.cellTextRect(r, c);
    if (box.isEmpty())
        return QStringLiteral("not shown");
    // The whole cell: the text rectangle with the grid's margins.
    const QRect cell = box.adjusted(-2, -1, 3, 2);
    if (!grid.viewport()->rect().contains(cell))
        return QStringLiteral("past the grid's edge");
    if (!area->rect().contains(QRect(grid.viewport()->mapTo(area, cell.topLeft()), cell.size())))
        return QStringLiteral("out of the main window");
    if (grid.cellShownText(r, c) != text)
        return QStringLiteral("shortened to ") + grid.cellShownText(r, c);
    if (QFontMetrics(grid.cellFont(r, c)).horizontalAdvance(text) > box.width())
        return QStringLiteral("cut at %1 px").arg(box.width());
    return QString();
}

} // namespace textfit
