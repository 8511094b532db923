#pragma once

#include <QString>

#include <optional>

namespace plat {

// The program's terminal, for the commands that run without a window: lines typed by the user, a
// secret typed without being shown, and plain messages on the error stream.
class Console
{
public:
    virtual ~Console() = default;
    // True when standard input is a terminal (a secret is then typed unseen).
    virtual bool isTerminal() const;
    // One line as typed, without its line end; nothing at the end of input.
    virtual std::optional<QString> readLine(const QString &prompt);
    // Like readLine, with the terminal's echo off while typing.
    virtual std::optional<QString> readSecret(const QString &prompt);
    virtual void say(const QString &text);
};

// Whether the client can open a window here: a platform named by QT_QPA_PLATFORM, or an X11 or
// Wayland display in the environment.
bool hasDisplay(const QString &qpaPlatform, const QString &display, const QString &waylandDisplay);
// The plain message shown when it cannot.
QString noDisplayMessage();

} // namespace plat
