#pragma once

#include <QListWidget>

namespace plat {

// A list of text items, unsorted, in the order they were added, each with a whole number beside it
// (item data). Single choice, or multiple choice where a click chooses or unchooses one item. A letter
// or digit typed goes to the next item it begins: in a single-choice list it chooses it; in a
// multiple-choice list it only moves the focus frame there, as the arrows do, and Space chooses.
//
// The user's choice changes only by a left click on an item, the keys, or a drag across the items: a
// click on the empty ground and any press of the right or middle button leave it as it is (the right
// and middle buttons do nothing at all, not even a double click), and a single-choice list never goes
// empty (Ctrl with a click or the space bar on the chosen item keeps it).
//
// vbClick is raised for every change of the choice, whether the user or the code made it, before the
// changing call returns; filling, removing and clearing raise nothing.
//
// A click leaves the items where they are, also on an item the box shows cut at its edge; the keys bring
// the item they reach into view.
//
// An item wider than the box reads whole by scrolling sideways, and shows whole as its tool tip while
// any part of it is out of view.
class ListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit ListBox(QWidget *parent = nullptr);

    void setMultiSelect(bool on);
    bool multiSelect() const { return m_multi; }

    // Hides QListWidget::clear: clearing the items raises no vbClick.
    void clear();
    void removeItem(int index);

    int listCount() const { return count(); }
    // Text of the item at a 0-based index; empty outside the list.
    QString list(int index) const;
    qint64 itemData(int index) const;
    void setItemData(int index, qint64 value);

    // Single choice: the chosen item, -1 for none; setting it chooses the item. Multiple choice: the
    // current item, which setting moves without changing the choice.
    int listIndex() const;
    void setListIndex(int index);

    bool selected(int index) const;
    // An index outside the list raises PlatformError 381.
    void setSelected(int index, bool on);

    void keyboardSearch(const QString &search) override;

signals:
    void vbClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex &index, const QEvent *event = nullptr) const override;

private:
    QListWidgetItem *itemOf(int index) const;

    bool m_multi = false;
    int m_silent = 0;
    bool m_searching = false;
};

} // namespace plat
