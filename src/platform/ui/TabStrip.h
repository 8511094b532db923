#pragma once

#include <QTabWidget>

namespace plat {

// Pages under a strip of tabs, one page showing. The wheel switches the tab only while the strip has
// the focus (reached by the keys). Over a strip without it the wheel changes nothing and gives no
// focus: it goes on to what lies under the strip.
class TabStrip : public QTabWidget
{
    Q_OBJECT

public:
    explicit TabStrip(QWidget *parent = nullptr);
};

} // namespace plat
