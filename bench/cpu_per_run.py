#!/usr/bin/python3
"""CPU time of one run of a command, over many runs.

    cpu_per_run.py RUNS COMMAND [ARGUMENTS...]

Runs the command RUNS times, one after the other, with its output discarded,
and prints the mean user+sys CPU time per run in ms, from the kernel's
accounting of each child (wait4), so the interpreter's own start-up does not
count. (Peak RSS is measured with /usr/bin/time instead: a child's maxrss
here would include the interpreter it was forked from.) Exits 1 if a run
fails.
"""
import os
import subprocess
import sys


def main():
    runs = int(sys.argv[1])
    command = sys.argv[2:]
    cpu = 0.0
    with open(os.devnull, "wb") as null:
        for _ in range(runs):
            child = subprocess.Popen(command, stdout=null, stderr=null)
            _, status, usage = os.wait4(child.pid, 0)
            child.returncode = 0  # reaped here, not by Popen
            if status != 0:
                print("run failed: " + " ".join(command), file=sys.stderr)
                return 1
            cpu += usage.ru_utime + usage.ru_stime
    print("%.3f" % (cpu / runs * 1000))
    return 0


if __name__ == "__main__":
    sys.exit(main())
