#!/usr/bin/python3
"""The browser view's load measurement: velmora --headless on two pseudo-terminals, calls coming
in on one while N browsers ask for the Live page's cards the way live.js does (every half second,
with If-None-Match) and fetch the whole Live page every second; with --today each also fetches
the Today page every two seconds.

Prints the engine thread's share of one core and each call's first-page delay, first without
browsers and then with them. Not part of the test suite:

    bench/web_load.py --bin build/bin [--browsers 50] [--seconds 60] [--today]
"""
import argparse
import http.client
import os
import sqlite3
import subprocess
import tempfile
import threading
import time


def make_home(folder, bin_dir, port, beds):
    path = os.path.join(folder, "Devadod.mdb")
    subprocess.run([os.path.join(bin_dir, "velmora-db"), "create", path], check=True,
                   stdout=subprocess.DEVNULL)
    db = sqlite3.connect(path)
    db.execute("INSERT INTO Settings (AdminPassword, MessagePager, MessagePagerCancelled, "
               "MessageWorkstation, WatchdogEnabled, WatchdogMinuteValue, SoundSettingNormal, "
               "DefaultWaitSecondsBetweenPages, PageUsesHandshake, WebEnabled, WebAddress, WebPort)"
               " VALUES ('', 'Paging %PU: Go to %CN Patient %RF %RS', 'Cancelled: %CN', "
               "'Respond to %CN: %RF %RS', 0, 30, 0, 0, 0, 1, '127.0.0.1', ?)", (port,))
    db.execute("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, Enabled, "
               "IsScheduled) VALUES ('Night staff', 60, 1, 1, 0)")
    db.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) VALUES "
               "(7, 'Anna', '1001', 1, 1)")
    for bed in range(1, beds + 1):
        db.execute("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
                   "CurrentResident) VALUES (?, ?, 0, 0)", ("%04d" % (200 + bed), "Bed %d" % bed))
        db.execute("INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) "
                   "VALUES (last_insert_rowid(), 1)")
    db.commit()
    db.close()
    return path


def pseudo_line(com_dir, name):
    master, slave = os.openpty()
    os.symlink(os.ttyname(slave), os.path.join(com_dir, name))
    return master, slave


def engine_cpu_seconds(pid):
    # The main thread is the engine's thread: utime + stime of that task alone.
    with open("/proc/%d/task/%d/stat" % (pid, pid)) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Browser(threading.Thread):
    def __init__(self, port, stop, today):
        super().__init__(daemon=True)
        self.port, self.stop, self.today = port, stop, today
        self.requests, self.failures = 0, 0

    def run(self):
        tag, tick = "", 0
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=5)
        while not self.stop.is_set():
            try:
                connection.request("GET", "/live/cards", headers={"If-None-Match": tag})
                answer = connection.getresponse()
                answer.read()
                tag = answer.getheader("ETag") or tag
                if tick % 2 == 0:
                    connection.request("GET", "/live")
                    connection.getresponse().read()
                    self.requests += 1
                if self.today and tick % 4 == 0:
                    connection.request("GET", "/today")
                    connection.getresponse().read()
                    self.requests += 1
                self.requests += 1
            except (OSError, http.client.HTTPException):
                self.failures += 1
                connection.close()
                connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=5)
            tick += 1
            time.sleep(0.5)


def measure(pid, dsd, pager, beds, seconds):
    delays = []
    cpu_start, start = engine_cpu_seconds(pid), time.monotonic()
    bed = 0
    while time.monotonic() - start < seconds:
        bed = bed % beds + 1
        code = "%04d" % (200 + bed)
        sent = time.monotonic()
        os.write(dsd, ("NN%s\r" % code).encode())
        received = b""
        while b"CA1001" not in received and time.monotonic() - sent < 10:
            try:
                received += os.read(pager, 65536)
            except BlockingIOError:
                time.sleep(0.01)
        delays.append(time.monotonic() - sent)
        time.sleep(1.0)
        os.write(dsd, ("NC%s\r" % code).encode())
        time.sleep(2.0)
        try:
            os.read(pager, 65536)
        except BlockingIOError:
            pass
    wall = time.monotonic() - start
    return 100.0 * (engine_cpu_seconds(pid) - cpu_start) / wall, delays


def main():
    args = argparse.ArgumentParser()
    args.add_argument("--bin", required=True)
    args.add_argument("--browsers", type=int, default=50)
    args.add_argument("--seconds", type=int, default=60)
    args.add_argument("--port", type=int, default=18747)
    args.add_argument("--today", action="store_true")
    opts = args.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        for sub in ("com", "run", "config/Velmora"):
            os.makedirs(os.path.join(folder, sub))
        os.chmod(os.path.join(folder, "run"), 0o700)
        with open(os.path.join(folder, "config/Velmora/Velmora.conf"), "w") as store:
            store.write("[Settings]\nDSDCommPort=5\nPagerCommPort=6\n")
        beds = 10
        path = make_home(folder, opts.bin, opts.port, beds)
        dsd, _ = pseudo_line(os.path.join(folder, "com"), "COM5")
        pager, _ = pseudo_line(os.path.join(folder, "com"), "COM6")
        os.set_blocking(pager, False)
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                   XDG_RUNTIME_DIR=os.path.join(folder, "run"),
                   VELMORA_COM_DIR=os.path.join(folder, "com"))
        velmora = subprocess.Popen([os.path.join(opts.bin, "velmora"), "--headless", "--db", path],
                                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(3)
            idle_cpu, idle_delays = measure(velmora.pid, dsd, pager, beds, opts.seconds)
            stop = threading.Event()
            browsers = [Browser(opts.port, stop, opts.today) for _ in range(opts.browsers)]
            for browser in browsers:
                browser.start()
            load_cpu, load_delays = measure(velmora.pid, dsd, pager, beds, opts.seconds)
            stop.set()
            for browser in browsers:
                browser.join()
            requests = sum(b.requests for b in browsers)
            failures = sum(b.failures for b in browsers)
        finally:
            velmora.terminate()
            velmora.wait(10)
    print("without browsers: engine thread %.1f %% of a core, first page after %.2f s at most "
          "(%d calls)" % (idle_cpu, max(idle_delays), len(idle_delays)))
    print("with %d browsers: engine thread %.1f %% of a core, first page after %.2f s at most "
          "(%d calls), %d requests (%.0f a second), %d failed" %
          (opts.browsers, load_cpu, max(load_delays), len(load_delays), requests,
           requests / opts.seconds, failures))
    print("cost of the browsers: %.1f %% of a core" % (load_cpu - idle_cpu))


if __name__ == "__main__":
    main()
