#pragma once

#include <QList>
#include <QStatusBar>

class QLabel;
class QTimer;

namespace plat {

// A status bar of numbered panels (from 1). Text panels show what the window writes; the date and
// time panels keep themselves current; the key-state panels show their names (the lock states of
// the keyboard are not available here). A spring panel takes the width the others leave.
class StatusPanels : public QStatusBar
{
    Q_OBJECT

public:
    enum class Kind
    {
        Text,
        Date,
        Time,
        CapsLock,
        NumLock,
        Insert
    };

    explicit StatusPanels(QWidget *parent = nullptr);

    // Appends a panel and returns its number. widthTwips 0 leaves the width to the text.
    int addPanel(Kind kind = Kind::Text, const QString &text = QString(), double widthTwips = 0, bool spring = false);
    int panelCount() const { return int(m_panels.size()); }

    // Panel numbers outside 1 .. panelCount raise PlatformError(err::SubscriptOutOfRange).
    QString panelText(int number) const;
    void setPanelText(int number, const QString &text);
    QLabel *panel(int number) const;

private:
    void refreshClockPanels();

    struct Panel
    {
        Kind kind;
        QLabel *label;
    };
    QList<Panel> m_panels;
    QTimer *m_clock = nullptr;
};

} // namespace plat
