/*
 * Delivers events already posted, then handles pending events once without waiting.
 */
#include "platform/ui/DoEvents.h"

#include <QCoreApplication>

namespace plat {

void DoEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace plat
