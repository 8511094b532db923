/*
 * Talks to the user over standard input and the error stream: prompts go to stderr, lines come
 * from stdin, and readSecret turns terminal echo off around one read. The saved terminal state and
 * a restore flag are shared with a signal handler, so an interrupt during a secret still gives the
 * echo back. hasDisplay and noDisplayMessage decide and explain whether a window can open.
 */
#include "platform/core/Console.h"

#include <csignal>
#include <cstdio>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace plat {

namespace {
    std::optional<QString> readStdinLine()
    {
        std::string line;
        int c = 0;
        while ((c = std::fgetc(stdin)) != EOF && c != '\n')
            line.push_back(char(c));
        // End of input yields nothing only when no character was read; a last line without a line
        // end is still returned.
        if (c == EOF && line.empty())
            return std::nullopt;
        // A carriage return before the line end is dropped, so lines typed with CR LF endings
        // compare like plain ones.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return QString::fromLocal8Bit(line);
    }

    termios g_saved {};
    volatile std::sig_atomic_t g_restore = 0;

    // Ctrl+C while a secret is typed: give the terminal its echo back before ending.
    extern "C" void restoreAndQuit(int sig)
    {
        if (g_restore)
            ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
        ::_exit(128 + sig);
    }

    void prompt(const QString &text)
    {
        std::fputs(text.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
} // namespace

bool Console::isTerminal() const { return ::isatty(STDIN_FILENO) == 1; }

std::optional<QString> Console::readLine(const QString &text)
{
    prompt(text);
    return readStdinLine();
}

std::optional<QString> Console::readSecret(const QString &text)
{
    // Echo goes off before the prompt shows, so nothing typed after the prompt is ever shown.
    const bool terminal = ::tcgetattr(STDIN_FILENO, &g_saved) == 0;
    if (terminal) {
        termios quiet = g_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // ECHONL keeps the newline echoed, so the cursor still moves on after the hidden entry.
        quiet.c_lflag |= ECHONL;
        g_restore = true;
        std::signal(SIGINT, restoreAndQuit);
        std::signal(SIGTERM, restoreAndQuit);
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &quiet);
    }
    prompt(text);
    const std::optional<QString> line = readStdinLine();
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved);
        g_restore = false;
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    return line;
}

void Console::say(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

bool hasDisplay(const QString &qpaPlatform, const QString &display, const QString &waylandDisplay)
{
    return !qpaPlatform.trimmed().isEmpty() || !display.trimmed().isEmpty() || !waylandDisplay.trimmed().isEmpty();
}

QString noDisplayMessage()
{
    return QStringLiteral(
        "Orvandel is a desktop program and needs a graphical display, but it has none here (neither DISPLAY\n"
        "nor WAYLAND_DISPLAY is set, or the display named could not be opened). Start it in a desktop\n"
        "session, or over ssh with X forwarding (ssh -X). To run it without a screen, nothing shown, as the\n"
        "tests do:\n"
        "    QT_QPA_PLATFORM=offscreen Orvandel");
}

} // namespace plat
