#pragma once

#include <QComboBox>

namespace plat {

class PopupFollow;

// A drop-down list (choice only) or, when editable, a box whose text can be typed over the chosen
// item. Items keep the order they were added; each has a whole number beside it (item data). A new
// box has no choice (listIndex -1, empty text), also after items are added.
//
// vbClick is raised when the user picks an item and when the code changes listIndex, before
// setListIndex returns; filling and clearing raise nothing.
// The second press of a double click on an entry of the list acts on nothing (PopupDoubleClick).
//
// The wheel steps the choice only while the box has the focus. Over a box without it the wheel changes
// nothing and gives no focus: it goes on to what lies under the box (a panel that scrolls).
class ComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBox(QWidget *parent = nullptr);

    // Hide QComboBox's members of the same names: adding keeps "no choice", clearing raises nothing.
    void addItem(const QString &text);
    void addItems(const QStringList &texts);
    void clear();

    int listCount() const { return count(); }
    // Text of the item at a 0-based index; empty outside the list.
    QString list(int index) const;
    qint64 itemData(int index) const;
    void setItemData(int index, qint64 value);

    // The chosen item, -1 for none; in an editable box also -1 once the typed text differs from the
    // chosen item's. Setting it outside -1 .. count-1 raises PlatformError(err::InvalidProperty).
    int listIndex() const;
    void setListIndex(int index);

    // The shown text: the typed text in an editable box, the chosen item's text otherwise.
    QString text() const { return currentText(); }

    // The list opens at least as wide as its widest entry, within the screen, however narrow the box,
    // and stays under the box wherever the box goes while it shows.
    void showPopup() override;
    // The width the closed box, were it `width` pixels wide, gives its chosen entry's text.
    int textRoom(int width) const;

signals:
    void vbClick();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    PopupFollow *m_listFollow;
};

} // namespace plat
