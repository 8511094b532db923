#pragma once

#include <QObject>

class QWidget;

namespace plat {

// Enter in a box moves the focus to the next control in the window's tab order, as a Tab keystroke
// would. The box still receives the Enter key unless the filter swallows it.
class EnterAsTab : public QObject
{
    Q_OBJECT

public:
    enum class EnterKey
    {
        PassOn,
        Swallow
    };

    // Installs the filter on the box; it lives as long as the box.
    static EnterAsTab *install(QWidget *box, EnterKey enterKey = EnterKey::PassOn);

    // Sends one Tab keystroke to a widget: the focus moves on along the window's tab order.
    static void sendTab(QWidget *from);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EnterAsTab(QWidget *box, EnterKey enterKey);

    EnterKey m_enterKey;
};

} // namespace plat
