#pragma once

#include "platform/core/Money.h"

#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

class QLineEdit;
class QMdiArea;
class QWidget;

// The MDI client area in which windows are centred; the main window sets it when it is built.
void SetMdiClientArea(QMdiArea *area);

// Places a window in the middle of the main window's client area, read at the time of the call: a
// report window relative to the client area, a top-level window on a rectangle of the client area's
// size at the screen's top-left corner. A window wider or taller than the area is placed at its left
// or top edge instead of a negative position, keeping its size. Nothing happens while no client area
// is set.
void CenterInMdi(QWidget *window);
// The same with the client area's inner size in pixels given.
void CenterInMdi(QWidget *window, const QSize &clientArea);
// Left and top in twips: (client − outer) / 2 in single precision, not rounded; 0 where that is negative.
QPointF CenteredPosition(const QSizeF &clientTwips, const QSizeF &outerTwips);

// The key code a numeric box keeps for a typed key: the code itself, or 0 after the message
// "只能输入数字和小数点" or "小数点已经存在". Callers handle Enter before calling.
int FilterNumericKey(int keyCode, const QLineEdit *box);

// An amount box read as a whole when the amount is used. The key filter lets "-" through anywhere and
// pasted text past it, so the text is checked here: an empty box reads as 0; anything that is not one
// number shows "请输入正确的数字" and gives no value, with the box focused and its text selected.
std::optional<plat::Money> ReadAmountText(const QString &text);
std::optional<plat::Money> ReadAmountBox(QLineEdit *box);

// Reports an error caught by a window's error trap: the number, one blank and the procedure's name
// ("91 Form_Load"), OK button, no icon, the application title. The caption is not shown.
void ShowErrorMessage(qint32 number, const QString &procedureName, const QString &caption);
