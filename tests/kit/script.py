"""What the test scripts share whatever they drive: waiting for a condition, and ending the
processes a script started."""
import subprocess
import time


def wait_for(what, check, timeout=30.0, interval=0.2):
    """Polls `check` until it returns something true; fails with `what` after `timeout` s."""
    end = time.monotonic() + timeout
    while True:
        # Fails only on a look begun after the deadline: one slow look (a Wine process can take
        # long to start on a loaded machine) does not use up the time of the next.
        started = time.monotonic()
        value = check()
        if value:
            return value
        if started > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


def end_processes(processes):
    """Terminates the processes still running, the last started first; kills those that stay."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
