/*
 * Switches a grid widget's wheel mode between one row per notch and native scrolling.
 */
#include "services/GridWheel.h"

#include "platform/grid/GridWidget.h"

void HookGridWheel(plat::GridWidget &grid) { grid.setWheelMode(plat::GridWidget::WheelMode::OneRowPerNotch); }

void UnhookGridWheel(plat::GridWidget &grid) { grid.setWheelMode(plat::GridWidget::WheelMode::Native); }
