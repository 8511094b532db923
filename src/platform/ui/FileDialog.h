#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace plat {

struct FileDialogCall
{
    bool save = true;
    QString caption;
    QString dir;
    QString filter;
};

// File choosers go through here so tests can answer them. An empty result means cancelled.
class FileDialog
{
public:
    using Answerer = std::function<QString(const FileDialogCall &)>;

    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter);
    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter);
    static void setAnswerer(Answerer answerer);
};

} // namespace plat
