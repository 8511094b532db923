/*
 * The two toggles differ only in where they read the current state: from the caption or from the
 * panel's own visibility.
 */
#include "services/ToggleConditionPanel.h"

#include <QLabel>
#include <QWidget>

namespace {
const QString ShowCaption = QStringLiteral("显示条件");
const QString HideCaption = QStringLiteral("隐藏条件");
} // namespace

bool conditionPanelShown(const QLabel &switchLabel) { return switchLabel.text() != ShowCaption; }

bool ToggleConditionPanel(QLabel &switchLabel, QWidget &panel, const std::function<void(bool shown)> &layout)
{
    const bool show = !conditionPanelShown(switchLabel);
    switchLabel.setText(show ? HideCaption : ShowCaption);
    panel.setVisible(show);
    // layout runs after the visibility has changed, so it sees the panel's new state.
    if (layout)
        layout(show);
    return show;
}

bool ToggleConditionPanelByVisibility(QLabel &switchLabel, QWidget &panel,
                                      const std::function<void(bool shown)> &layout)
{
    // isHidden reflects only the panel's own hiding, so the result does not depend on whether its
    // window is shown yet.
    const bool show = panel.isHidden();
    switchLabel.setText(show ? HideCaption : ShowCaption);
    panel.setVisible(show);
    if (layout)
        layout(show);
    return show;
}
