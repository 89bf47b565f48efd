#!/usr/bin/env python3
"""Runs commands in turn, round after round, and prints each one's median CPU time (user + sys,
from the system's accounting of the finished process) and, round by round, its ratio to the
first command and its work above the second, as medians. Usage: rounds.py RUNS NAME=COMMAND...
A round runs every command once, so a ratio compares runs made at the same moment of a machine
whose load changes."""
import os
import shlex
import statistics
import sys


def cpu_ms(argv):
    # posix_spawn, not fork: a forked child would be charged for copying this interpreter's
    # pages before it runs the command
    null = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0), (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=null)
    _, status, usage = os.wait4(pid, 0)
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        sys.exit(f"{argv[0]} ended with status {status}")
    return (usage.ru_utime + usage.ru_stime) * 1000


def main():
    runs = int(sys.argv[1])
    commands = [arg.split("=", 1) for arg in sys.argv[2:]]
    commands = [(name, shlex.split(cmd)) for name, cmd in commands]
    for _ in range(3):  # warm-up
        for _, argv in commands:
            cpu_ms(argv)
    times = {name: [] for name, _ in commands}
    for _ in range(runs):
        for name, argv in commands:
            times[name].append(cpu_ms(argv))
    base, floor = commands[0][0], commands[1][0]
    b, f = times[base], times[floor]
    for name, _ in commands:
        t = times[name]
        ratio = statistics.median(x / y for x, y in zip(t, b))
        own = statistics.median((x - z) / y for x, y, z in zip(t, b, f))
        print(f"{name} {statistics.median(t):.3f} {ratio:.3f} {own:.3f}")


main()
