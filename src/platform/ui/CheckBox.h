#pragma once

#include <QCheckBox>

namespace plat {

// A check box whose value is 0 (clear) or 1 (ticked). vbClick is raised on every change of the
// value, by the user or by the code, before setValue returns.
class CheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit CheckBox(QWidget *parent = nullptr);
    explicit CheckBox(const QString &text, QWidget *parent = nullptr);

    int value() const { return isChecked() ? 1 : 0; }
    // 0 or 1; any other value raises PlatformError(err::InvalidProperty).
    void setValue(int value);

signals:
    void vbClick();
};

} // namespace plat
