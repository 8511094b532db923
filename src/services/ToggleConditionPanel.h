#pragma once

#include <functional>

class QLabel;
class QWidget;

// The caption of a condition panel's switch names what the next click does: "隐藏条件" while the panel
// is shown, "显示条件" while it is hidden (any caption other than "显示条件" counts as shown). One click
// flips the panel, sets the caption to match and then lets the window lay out the controls that share
// the panel's space, by its own rules; conditions and results are not touched. Returns true when the
// panel is shown afterwards.
bool ToggleConditionPanel(QLabel &switchLabel, QWidget &panel, const std::function<void(bool shown)> &layout);

// True while the switch says the panel is shown.
bool conditionPanelShown(const QLabel &switchLabel);

// The same switch for a window whose layout also shows or hides the panel without touching the
// caption: the panel's own visibility is the state and the caption follows it.
bool ToggleConditionPanelByVisibility(QLabel &switchLabel, QWidget &panel,
                                      const std::function<void(bool shown)> &layout);
