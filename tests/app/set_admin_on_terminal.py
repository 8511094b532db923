"""Runs "<client> --set-admin" on a pseudo-terminal, answering its three questions as a user types.

Prints everything the terminal showed; exits with the client's exit code.
usage: set_admin_on_terminal.py CLIENT USER PASSWORD PASSWORD_AGAIN
"""
import os
import pty
import sys

client, answers = sys.argv[1], sys.argv[2:5]
pid, fd = pty.fork()
if pid == 0:
    os.execv(client, [client, "--set-admin"])

shown = b""


def read_more():
    global shown
    try:
        chunk = os.read(fd, 4096)
    except OSError:  # the client has ended and closed the terminal
        return False
    shown += chunk
    return bool(chunk)


for prompt, answer in zip((b"user name: ", b"Password: ", b"again: "), answers):
    while not shown.endswith(prompt):
        if not read_more():
            break
    else:
        os.write(fd, answer.encode() + b"\n")
        continue
    break
while read_more():
    pass
_, status = os.waitpid(pid, 0)
sys.stdout.buffer.write(shown)
sys.exit(os.waitstatus_to_exitcode(status))
