#!/usr/bin/python3
"""Runs one command and prints what its whole process tree cost:

  tree_usage.py OUTPUT_FILE -- COMMAND [ARGUMENT...]

COMMAND runs in a session of its own, its standard output and error into
OUTPUT_FILE. Printed on one line when it has ended:
  wall_s=W cpu_s=C peak_tree_rss_kib=T max_process_rss_kib=M samples=N
wall_s: elapsed seconds; cpu_s: user + system seconds of the command and of
every descendant it waited for (RUSAGE_CHILDREN, so xargs and each run under
it count); peak_tree_rss_kib: the largest sum of the resident sets of the
session's processes, sampled every 5 ms from /proc; max_process_rss_kib: the
largest resident set of any one process in those samples (the kernel's
ru_maxrss would count the resident set of this Python process that the child
had before its exec). A process that lives less than 5 ms may be missed by the
samples; the xargs ways keep $(nproc) runs alive at a time.
"""

import os
import resource
import subprocess
import sys
import time

PAGE_KIB = os.sysconf("SC_PAGE_SIZE") // 1024


def session_rss_kib(session):
    """The sum and the largest of the resident sets of the session's processes."""
    total = 0
    largest = 0
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            if int(fields[3]) != session:  # field 6 of stat: the session id
                continue
            with open("/proc/%s/statm" % entry) as statm:
                rss = int(statm.read().split()[1]) * PAGE_KIB
        except (OSError, IndexError, ValueError):
            continue
        total += rss
        largest = max(largest, rss)
    return total, largest


def main():
    if len(sys.argv) < 4 or sys.argv[2] != "--":
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as output:
        started = time.monotonic()
        child = subprocess.Popen(sys.argv[3:], stdout=output, stderr=subprocess.STDOUT,
                                 start_new_session=True)
        peak = largest = samples = 0
        while child.poll() is None:
            total, biggest = session_rss_kib(child.pid)
            peak, largest, samples = max(peak, total), max(largest, biggest), samples + 1
            time.sleep(0.005)
        wall = time.monotonic() - started
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    print("wall_s=%.3f cpu_s=%.3f peak_tree_rss_kib=%d max_process_rss_kib=%d samples=%d" % (
        wall, usage.ru_utime + usage.ru_stime, peak, largest, samples))


if __name__ == "__main__":
    main()
