#pragma once

#include "platform/ui/OptionGroup.h"

#include <QPointer>
#include <QRadioButton>

namespace plat {

// An option button. Choosing it, by the user or by setValue(true), unchooses the other buttons of its
// OptionGroup and then raises vbClick, before setValue returns. setValue(false) unchooses it without
// choosing another, so a group can end with none chosen. A click on a chosen button keeps it chosen.
class OptionButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit OptionButton(QWidget *parent = nullptr);
    explicit OptionButton(const QString &text, QWidget *parent = nullptr);

    bool value() const { return isChecked(); }
    void setValue(bool on) { setChecked(on); }
    OptionGroup *group() const { return m_group; }

signals:
    void vbClick();

protected:
    void nextCheckState() override;

private:
    friend class OptionGroup;
    QPointer<OptionGroup> m_group;
};

} // namespace plat
