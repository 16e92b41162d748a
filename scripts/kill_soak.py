#!/usr/bin/env python3
"""Kill soak: autoplay on one data folder, killed with SIGKILL at chosen moments and restarted.

Each round starts the game headless (`--autoplay`, a fixed frame step, ads that fill and show),
waits for the moment the round aims at, waits a random time more and kills the game with
SIGKILL. Then `tubesort-store-check` reads the folder as the kill left it, given the report of
the round before, and the next round starts the game again on the same folder.

The moments, taken in turn (in an order shuffled per cycle):
  play    a level is being played (after it loaded, 0 to 3 s)
  win     a level was won: its report, the stored advance, the end screen (0 to 1.5 s)
  reward  a reward of the end screen opened or paid out (the coin wheel, a new skin) (0 to 0.4 s)
  payout  the coin wheel pays out (0 to 3 slowed writes later: among the writes of the payment)
  ad      an interstitial ad is on screen (0 to 1 s)
  save    the binary store is being written as the game quits (the round plays one or two levels;
          the kill comes while the store's temporary file exists or just after)
Most rounds slow every write to the data folder (TUBESORT_STORAGE_DELAY_MS), so a kill lands
between two writes, or in a half-written temporary file, as it would on a slow disk.

At the end: the kills done (by moment), the levels won across them, and each check with the
rounds it failed in. Exit status 1 when any check failed, or a round could not be checked.
"""
import argparse
import json
import os
import queue
import random
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

MOMENTS = ["play", "win", "reward", "payout", "ad", "save"]
CHECKS = [
    "settings_integrity", "store_integrity", "values_well_formed", "level_never_backwards",
    "level_not_below_won", "coins_never_below_before", "rewards_counted_once", "nothing_moved_aside",
]
# What each moment waits for in the game's output.
TRIGGERS = {
    "play": re.compile(r"Load Level: "),
    "win": re.compile(r"track_event: level_status level=\d+ action_name=_finish"),
    "reward": re.compile(r"Open reward: |Coin wheel pays |Unlock item pop-up: "),
    "payout": re.compile(r"Coin wheel pays "),
    "ad": re.compile(r"Interstitial \([^)]*\): on screen"),
    "save": re.compile(r"^autoplay: \d+ won"),
}
# After the trigger: the longest random wait before the kill, in seconds.
LONGEST_WAIT = {"play": 3.0, "win": 1.5, "reward": 0.4, "ad": 1.0}
WON_LINE = re.compile(r"^level \d+ \([^)]*\): won")
# The coins one coin wheel pays when it is answered without an ad (autoplay's way).
WHEEL_COINS = 40
STORE_FILE = "masterdata_0.fo"


def parse_arguments():
    parser = argparse.ArgumentParser(description="Kill soak of the game's data folder.")
    parser.add_argument("kills", nargs="?", type=int, default=500, help="kills to do (default 500)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the soak's choices (default 1)")
    parser.add_argument("--build", default="build", help="the build folder (default build)")
    parser.add_argument("--work", help="where the data folder and the failed rounds go "
                        "(default <build>/test-data/kill-soak)")
    parser.add_argument("--delay-ms", type=int, default=15,
                        help="the write delay of the slowed rounds (default 15)")
    parser.add_argument("--round-seconds", type=float, default=40,
                        help="the longest a round waits for its moment before it kills anyway (default 40)")
    return parser.parse_args()


class Game:
    """One run of the game, its output read line by line as it comes."""

    def __init__(self, command, env):
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL)
        self.lines = queue.Queue()
        self.output = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for raw in self.process.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            self.output.append(line)
            self.lines.put(line)
        self.lines.put(None)

    def wait_for(self, pattern, deadline):
        """True once a line matches; False when the game ended or the deadline passed first."""
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            try:
                line = self.lines.get(timeout=min(left, 0.5))
            except queue.Empty:
                continue
            if line is None:
                return False
            if pattern.search(line):
                return True

    def alive(self):
        return self.process.poll() is None

    def kill(self):
        """SIGKILL; True when it reached a running game."""
        if not self.alive():
            self.finish()
            return False
        os.kill(self.process.pid, signal.SIGKILL)
        self.finish()
        return self.process.returncode == -signal.SIGKILL

    def finish(self):
        self.process.wait()
        self.reader.join()

    def levels_won(self):
        return sum(1 for line in self.output if WON_LINE.search(line))


def services_file(path, seed):
    """Ads that fill quickly and show, drawn from the round's own seed."""
    services = {
        "seed": seed,
        "ads": {"all": {"all": {"fill_rate": 1.0, "load_latency_ms": 200, "show_latency_ms": 100,
                                "load_fail_rate": 0.2, "show_fail_rate": 0.0, "never_close_rate": 0.0}}},
    }
    with open(path, "w") as out:
        json.dump(services, out)


def store_write_left(folder):
    """What a kill in the store's save left: the temporary file cut short, whole but not yet
    renamed, or already renamed over the store (the store's bytes do not change between saves:
    it holds the first-open moment)."""
    temporary = os.path.join(folder, STORE_FILE + ".tmp")
    if not os.path.exists(temporary):
        return "renamed"
    store = os.path.join(folder, STORE_FILE)
    whole = os.path.exists(store) and os.path.getsize(temporary) >= os.path.getsize(store)
    return "whole" if whole else "cut short"


def wait_for_store_write(folder, game, rng, delay_ms, deadline):
    """After the last level: the kill comes while the store's temporary file exists, or just after
    it was renamed over the store. True when the temporary file was seen."""
    temporary = os.path.join(folder, STORE_FILE + ".tmp")
    while time.monotonic() < deadline and game.alive():
        if os.path.exists(temporary):
            time.sleep(rng.uniform(0, 2.5 * delay_ms / 1000.0))
            return True
        time.sleep(0.0005)
    return False


class Soak:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.build = os.path.abspath(args.build)
        self.game = os.path.join(self.build, "app", "tubesort")
        self.checker = os.path.join(self.build, "tools", "storecheck", "tubesort-store-check")
        self.work = os.path.abspath(args.work or os.path.join(self.build, "test-data", "kill-soak"))
        self.folder = os.path.join(self.work, "data")
        self.previous = os.path.join(self.work, "previous-check.json")
        self.kills = {moment: 0 for moment in MOMENTS}
        self.missed = {moment: 0 for moment in MOMENTS}  # the moment did not come: killed at the deadline
        self.store_writes_hit = {"cut short": 0, "whole": 0, "renamed": 0}
        self.levels_won = 0
        self.rounds = 0
        self.ended_by_themselves = 0
        self.failures = {check: 0 for check in CHECKS}
        self.unchecked = 0
        self.order = []

    def prepare(self):
        for program in (self.game, self.checker):
            if not os.access(program, os.X_OK):
                sys.exit(f"kill soak: {program} is missing: build the project first")
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.folder)

    def next_moment(self):
        if not self.order:
            self.order = MOMENTS[:]
            self.rng.shuffle(self.order)
        return self.order.pop()

    def environment(self, delay_ms):
        env = dict(os.environ)
        env.setdefault("TUBESORT_ASSETS", os.path.join(self.build, "assets"))
        env.update({"SDL_AUDIODRIVER": "dummy", "SDL_VIDEODRIVER": "dummy", "LC_ALL": "C.UTF-8"})
        env.pop("TUBESORT_DATA_DIR", None)
        if delay_ms > 0:
            env["TUBESORT_STORAGE_DELAY_MS"] = str(delay_ms)
        else:
            env.pop("TUBESORT_STORAGE_DELAY_MS", None)
        return env

    def play_round(self):
        moment = self.next_moment()
        # A third of the rounds (never a save round) run at the disk's own speed.
        delay_ms = self.args.delay_ms if moment == "save" or self.rng.random() < 2 / 3 else 0
        seed = self.rng.randrange(1, 2**31)
        services = os.path.join(self.work, "services.json")
        services_file(services, seed)
        levels = self.rng.randint(1, 2) if moment == "save" else 100000
        command = [self.game, "--headless", "--fixed-step", "--seed", str(seed), "--data-dir", self.folder,
                   "--services", services, "--autoplay", str(levels)]
        game = Game(command, self.environment(delay_ms))
        deadline = game.started + self.args.round_seconds
        came = game.wait_for(TRIGGERS[moment], deadline)
        in_store_write = False
        if came and moment == "save":
            in_store_write = wait_for_store_write(self.folder, game, self.rng, delay_ms, deadline)
        elif came and moment == "payout":
            time.sleep(self.rng.uniform(0, 3 * max(delay_ms, 5) / 1000.0))
        elif came:
            time.sleep(self.rng.uniform(0, LONGEST_WAIT[moment]))
        killed = game.kill()
        if killed and in_store_write:
            self.store_writes_hit[store_write_left(self.folder)] += 1
        self.rounds += 1
        self.levels_won += game.levels_won()
        if killed:
            self.kills[moment] += 1
            if not came:
                self.missed[moment] += 1
        else:
            self.ended_by_themselves += 1
        return moment, killed, game

    def check(self, round_number, moment, game):
        command = [self.checker, self.folder, "--wheel-coins", str(WHEEL_COINS)]
        if os.path.exists(self.previous):
            command += ["--previous", self.previous]
        result = subprocess.run(command, capture_output=True, text=True,
                                env=self.environment(0))
        try:
            report = json.loads(result.stdout)
        except json.JSONDecodeError:
            self.unchecked += 1
            print(f"round {round_number} ({moment}): the checker answered no report (exit {result.returncode}):\n"
                  f"{result.stderr.strip()}")
            self.keep_failed_round(round_number, game, result)
            return
        failed = [name for name, faults in report["checks"].items() if faults]
        for name in failed:
            self.failures[name] = self.failures.get(name, 0) + 1
        if failed:
            print(f"round {round_number} ({moment}): FAILED " + "; ".join(
                f"{name}: {' / '.join(report['checks'][name])}" for name in failed))
            self.keep_failed_round(round_number, game, result)
        with open(self.previous, "w") as out:
            out.write(result.stdout)
        return report

    def keep_failed_round(self, round_number, game, result):
        """The folder as the kill left it, the game's output and the checker's, for a look later."""
        kept = os.path.join(self.work, "failed", f"round-{round_number:04d}")
        shutil.copytree(self.folder, os.path.join(kept, "data"))
        with open(os.path.join(kept, "game.log"), "w") as out:
            out.write("\n".join(game.output) + "\n")
        with open(os.path.join(kept, "check.json"), "w") as out:
            out.write(result.stdout)
        with open(os.path.join(kept, "check.stderr"), "w") as out:
            out.write(result.stderr)

    def run(self):
        self.prepare()
        started = time.monotonic()
        done = 0
        while done < self.args.kills:
            moment, killed, game = self.play_round()
            done += 1 if killed else 0
            report = self.check(self.rounds, moment, game)
            if report and self.rounds % 25 == 0:
                figures = report["figures"]
                print(f"round {self.rounds}: {done} kills, level {figures['level']}, coins {figures['coins']}, "
                      f"{self.levels_won} levels won, {time.monotonic() - started:.0f} s", flush=True)
        return self.summary(time.monotonic() - started)

    def summary(self, seconds):
        total = sum(self.kills.values())
        by_moment = ", ".join(f"{moment} {self.kills[moment]}" for moment in MOMENTS)
        missed = sum(self.missed.values())
        print(f"kills done: {total} ({by_moment}) in {self.rounds} rounds, {seconds:.0f} s")
        if missed:
            print("  killed at the deadline, the moment not come: " +
                  ", ".join(f"{m} {n}" for m, n in self.missed.items() if n))
        hit = self.store_writes_hit
        print(f"  kills in the binary store's save: {sum(hit.values())} (its temporary file cut short "
              f"{hit['cut short']}, whole {hit['whole']}, already renamed {hit['renamed']})")
        print(f"  rounds that ended by themselves before the kill: {self.ended_by_themselves}")
        print(f"levels won: {self.levels_won}")
        print("check failures:")
        for check in CHECKS:
            print(f"  {check:26} {self.failures[check]}")
        if self.unchecked:
            print(f"  {'rounds not checked':26} {self.unchecked}")
        failed = any(self.failures.values()) or self.unchecked
        print("kill soak: " + ("FAILED (the failed rounds are kept in " + os.path.join(self.work, "failed") + ")"
                               if failed else "passed"), flush=True)
        return 1 if failed else 0


def main():
    sys.stdout.reconfigure(line_buffering=True)  # each line as it comes, also into a log file
    args = parse_arguments()
    if args.kills < 1:
        sys.exit("kill soak: KILLS must be 1 or more")
    sys.exit(Soak(args).run())


if __name__ == "__main__":
    main()
