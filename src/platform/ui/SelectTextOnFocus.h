#pragma once

#include <QObject>

class QLineEdit;

namespace plat {

// A box that gets the focus selects its whole text, so typing replaces it. The selection is made one
// turn of the event loop later, after a mouse click has placed the cursor.
class SelectTextOnFocus : public QObject
{
    Q_OBJECT

public:
    // Installs the filter on the box; it lives as long as the box.
    static SelectTextOnFocus *install(QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SelectTextOnFocus(QLineEdit *box);

    QLineEdit *m_box;
};

} // namespace plat
