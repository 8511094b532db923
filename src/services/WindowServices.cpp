/*
 * Window helpers: centring in the MDI area, numeric input and error messages. SetMdiClientArea
 * stores the area that CenterInMdi(window) uses. The QPointer becomes null if the area is
 * destroyed, and centring then does nothing.
 */
#include "services/WindowServices.h"

#include "platform/core/NumericKey.h"
#include "platform/core/Twips.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumericKeyFilter.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>

namespace {
QPointer<QMdiArea> g_mdiArea;
}

void SetMdiClientArea(QMdiArea *area) { g_mdiArea = area; }

QPointF CenteredPosition(const QSizeF &clientTwips, const QSizeF &outerTwips)
{
    // Example: a client area of 12000 × 9000 and a window of 8000 × 10000 give (2000, −500), and
    // the y is then clamped to 0.
    const float left = (float(clientTwips.width()) - float(outerTwips.width())) / 2.0f;
    const float top = (float(clientTwips.height()) - float(outerTwips.height())) / 2.0f;
    // A window larger than the area starts at its edge, title bar in view; the area scrolls to the rest.
    return QPointF(std::max(left, 0.0f), std::max(top, 0.0f));
}

void CenterInMdi(QWidget *window)
{
    if (!g_mdiArea)
        return;
    CenterInMdi(window, g_mdiArea->viewport()->size());
}

void CenterInMdi(QWidget *window, const QSize &clientArea)
{
    // A report window is placed through the sub-window that frames it.
    QWidget *target = window;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        target = sub;
    // For a top-level target, the frame geometry includes the title bar and borders.
    const QSize outer = target->isWindow() ? target->frameGeometry().size() : target->size();
    const QPointF at = CenteredPosition(
        QSizeF(plat::Twips::fromPixels(clientArea.width()), plat::Twips::fromPixels(clientArea.height())),
        QSizeF(plat::Twips::fromPixels(outer.width()), plat::Twips::fromPixels(outer.height())));
    target->move(plat::Twips::toPixels(at.x()), plat::Twips::toPixels(at.y()));
}

int FilterNumericKey(int keyCode, const QLineEdit *box)
{
    return plat::NumericKeyFilter::filterKey(keyCode, box->text());
}

std::optional<plat::Money> ReadAmountText(const QString &text)
{
    // Blank or whitespace-only text yields a default Money instead of failing.
    if (text.trimmed().isEmpty())
        return plat::Money();
    std::optional<plat::Money> amount;
    // Text must pass isNumberText before it is parsed. Both failure paths show the same message
    // and return nothing.
    if (plat::isNumberText(text))
        amount = plat::Money::parse(text);
    if (!amount)
        plat::MsgBox::show(QStringLiteral("请输入正确的数字"));
    return amount;
}

std::optional<plat::Money> ReadAmountBox(QLineEdit *box)
{
    std::optional<plat::Money> amount = ReadAmountText(box->text());
    if (!amount) {
        // Putting the focus on the box and selecting its text lets the user retype the amount at
        // once.
        box->setFocus();
        box->selectAll();
    }
    return amount;
}

void ShowErrorMessage(qint32 number, const QString &procedureName, const QString &caption)
{
    // The caption is not used; the message is the number followed by the procedure name.
    Q_UNUSED(caption);
    plat::MsgBox::show(QString::number(number) + QLatin1Char(' ') + procedureName);
}
