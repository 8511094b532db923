#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace plat {

class OptionButton;

// The buttons of which at most one is chosen. A group may span several control arrays and
// containers; it may also have none chosen.
class OptionGroup : public QObject
{
    Q_OBJECT

public:
    explicit OptionGroup(QObject *parent = nullptr);

    // Adds a button (taking it out of any other group). A chosen button added to a group that already
    // has a choice is unchosen.
    void add(OptionButton *button);
    QList<OptionButton *> buttons() const;

    // The chosen button, or nullptr.
    OptionButton *chosen() const;
    // Position of the chosen button in the order of adding, -1 for none.
    int chosenIndex() const;

private:
    friend class OptionButton;
    void unchooseOthers(OptionButton *chosen);

    QList<QPointer<OptionButton>> m_buttons;
};

} // namespace plat
