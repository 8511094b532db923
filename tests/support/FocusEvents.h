#pragma once

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>

// The focus events widgets hear while it lives, each as "in" or "out", the reason's number and the
// widget's name: a control that keeps the focus through something hears none.
class FocusEvents : public QObject
{
public:
    explicit FocusEvents(std::initializer_list<QWidget *> widgets)
    {
        for (QWidget *w : widgets)
            w->installEventFilter(this);
    }
    QString text() const { return heard.join(QStringLiteral(", ")); }
    QStringList heard;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            heard << QStringLiteral("%1 %2 %3")
                         .arg(event->type() == QEvent::FocusIn ? QStringLiteral("in") : QStringLiteral("out"))
                         .arg(int(static_cast<QFocusEvent *>(event)->reason()))
                         .arg(watched->objectName());
        return false;
    }
};
