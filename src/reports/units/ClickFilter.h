#pragma once

#include <QObject>

#include <functional>

namespace units {

// Calls back on a left click (press and release) on every widget it is installed on; the marker
// box and its label share one.
class ClickFilter : public QObject
{
public:
    ClickFilter(QObject *parent, std::function<void()> onClick);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onClick;
    QObject *m_pressed = nullptr;
};

} // namespace units
