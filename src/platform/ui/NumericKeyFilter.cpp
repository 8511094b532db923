#include "platform/ui/NumericKeyFilter.h"

#include "platform/core/NumericKey.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace plat {

namespace {
    const QString NotNumericText = QStringLiteral("只能输入数字和小数点");

    bool isEditingShortcut(const QKeyEvent *key)
    {
        static const QKeySequence::StandardKey shortcuts[] = { QKeySequence::SelectAll, QKeySequence::Copy,
            QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo };
        for (const QKeySequence::StandardKey s : shortcuts) {
            if (key->matches(s))
                return true;
        }
        return false;
    }

    // The part of the box's text that a paste replaces.
    QString selectionOf(const QLineEdit *box) { return box->hasSelectedText() ? box->selectedText() : QString(); }
} // namespace

NumericKeyFilter::NumericKeyFilter(QLineEdit *box)
    : QObject(box)
    , m_box(box)
{
    box->installEventFilter(this);
}

NumericKeyFilter *NumericKeyFilter::install(QLineEdit *box) { return new NumericKeyFilter(box); }

int NumericKeyFilter::filterKey(int keyCode, const QString &currentText)
{
    switch (checkNumericKey(keyCode, currentText)) {
    case NumericKeyVerdict::Keep:
        return keyCode;
    case NumericKeyVerdict::NotNumeric:
        MsgBox::show(NotNumericText);
        return 0;
    case NumericKeyVerdict::SecondDecimalPoint:
        MsgBox::show(QStringLiteral("小数点已经存在"));
        return 0;
    }
    return 0;
}

bool NumericKeyFilter::filterPaste(const QString &pasted, const QString &currentText, const QString &replaced)
{
    if (isNumericPaste(pasted, currentText, replaced))
        return true;
    MsgBox::show(NotNumericText);
    return false;
}

void NumericKeyFilter::pasteScreened()
{
    if (m_box->isReadOnly())
        return;
    if (filterPaste(QGuiApplication::clipboard()->text(), m_box->text(), selectionOf(m_box)))
        m_box->paste();
}

bool NumericKeyFilter::contextMenu(const QPoint &globalPos)
{
    // The box's own menu, with its paste screened as a paste by key is.
    QPointer<QMenu> menu = m_box->createStandardContextMenu();
    if (!menu)
        return false;
    // The paste entry is the one wired to the box's paste.
    for (QAction *action : menu->actions()) {
        const bool wired = QObject::disconnect(action, &QAction::triggered, m_box, &QLineEdit::paste)
            || QObject::disconnect(action, SIGNAL(triggered()), m_box, SLOT(paste()));
        if (wired)
            connect(action, &QAction::triggered, this, &NumericKeyFilter::pasteScreened);
    }
    menu->exec(globalPos);
    delete menu;
    return true;
}

bool NumericKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste)) {
            pasteScreened();
            return true;
        }
        if (isEditingShortcut(key))
            return false;
        // Only keys that type a character are screened; moving, deleting and leaving the box are not.
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
            return false;
        default:
            break;
        }
        const QString typed = key->text();
        if (typed.isEmpty())
            return false;
        return filterKey(typed.at(0).unicode(), m_box->text()) == 0;
    }
    case QEvent::ContextMenu:
        return contextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the selection of the X11 desktop.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QClipboard *clipboard = QGuiApplication::clipboard();
        if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection() || m_box->isReadOnly())
            return false;
        return !filterPaste(clipboard->text(QClipboard::Selection), m_box->text(), QString());
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData()->hasText())
            return false;
        // Text moved within the box leaves its old place.
        const bool within = drop->source() == m_box && drop->dropAction() == Qt::MoveAction;
        if (isNumericPaste(drop->mimeData()->text(), m_box->text(), within ? selectionOf(m_box) : QString()))
            return false;
        drop->ignore();
        // Said once the drop is over, so that the program the text came from is not kept waiting.
        QMetaObject::invokeMethod(
            this, [] { MsgBox::show(NotNumericText); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

} // namespace plat
