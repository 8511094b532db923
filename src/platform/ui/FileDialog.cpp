/*
 * Both file choosers ask the program-wide answerer when one is set, telling it the kind and texts
 * asked for, and otherwise show Qt's own dialog.
 */
#include "platform/ui/FileDialog.h"

#include <QFileDialog>

namespace plat {

namespace {
FileDialog::Answerer g_answerer;
}

QString FileDialog::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter)
{
    if (g_answerer)
        return g_answerer({ true, caption, dir, filter });
    // The dialog does not confirm an overwrite, so any such check is up to the caller.
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QString FileDialog::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter)
{
    if (g_answerer)
        return g_answerer({ false, caption, dir, filter });
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

void FileDialog::setAnswerer(Answerer answerer)
{
    // Passing an empty function brings back the real dialogs, because an empty std::function tests
    // false.
    g_answerer = std::move(answerer);
}

} // namespace plat
