#pragma once

// Adds the entry of every report window to the menu 物业管理报表, before the main window is made.
void registerReportWindows();
