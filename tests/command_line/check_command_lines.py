#!/usr/bin/env python3
"""Runs the real game and tool binaries with good and bad command lines.

Checks: --help prints the usage on stdout and exits 0; a bad flag, a missing value or a bad
value is an error on stderr with the usage and exit status 2; a failure while running is 1;
an unreadable or malformed --level or --services file is one error line naming the file (and
the field), status 2, with the player's data folder untouched; no run leaves anything in the folder it
was started from (a tool once wrote a folder named "--help").
"""
import argparse
import os
import shutil
import sqlite3
import subprocess
import sys

failures = []


def check(condition, what, run=None):
    if not condition:
        detail = ""
        if run is not None:
            detail = f"\n    exit {run.returncode}\n    stdout: {run.stdout[:400]!r}\n    stderr: {run.stderr[:400]!r}"
        failures.append(what + detail)


def run(binary, args, cwd):
    return subprocess.run([binary] + args, cwd=cwd, capture_output=True, text=True, timeout=120)


def folder_is_empty(path):
    return os.path.isdir(path) and not os.listdir(path)


def check_answers(binary, name, cwd, bad_lines):
    """--help answers 0 with the usage; each bad line answers 2 with the error and the usage."""
    for help_flag in (["--help"], ["-h"], ["--out", "--help"]):
        result = run(binary, help_flag, cwd)
        check(result.returncode == 0, f"{name} {' '.join(help_flag)}: exit status 0", result)
        check(result.stdout.startswith(f"usage: {name}"), f"{name} {' '.join(help_flag)}: usage on stdout", result)
        check(result.stderr == "", f"{name} {' '.join(help_flag)}: nothing on stderr", result)
    for args, named in bad_lines:
        shown = f"{name} {' '.join(args)}"
        result = run(binary, args, cwd)
        check(result.returncode == 2, f"{shown}: exit status 2", result)
        first = result.stderr.splitlines()[0] if result.stderr else ""
        check(first.startswith(f"{name}: ") and named in first, f"{shown}: error line names {named}", result)
        check(f"usage: {name}" in result.stderr, f"{shown}: usage on stderr", result)
        check(result.stdout == "", f"{shown}: nothing on stdout", result)


def check_bad_file(game, data, flag, path, named, cwd):
    """A bad file given to `flag` answers 2 with one error line naming the file and `named`."""
    result = run(game, ["--headless", "--data-dir", data, flag, path, "--frames", "5"], cwd)
    shown = f"tubesort {flag} {os.path.basename(path)}"
    check(result.returncode == 2, f"{shown}: exit status 2", result)
    lines = result.stderr.strip().splitlines()
    check(len(lines) == 1 and path in lines[0] and named in lines[0],
          f"{shown}: one error line naming the file and {named}", result)
    return shown


def check_game(game, scratch, cwd):
    data = os.path.join(scratch, "data")
    os.makedirs(data)
    keep = ["--headless", "--data-dir", data]
    # The capture keys' folder: a flag of its own, a folder, and only with the developer tools.
    not_a_folder = os.path.join(scratch, "a-file")
    with open(not_a_folder, "w") as f:
        f.write("x")
    pictures = os.path.join(scratch, "pictures")
    check_answers(game, "tubesort", cwd, [
        (keep + ["--dev", "--capture-dir"], "--capture-dir"),
        (keep + ["--dev", "--capture-dir", not_a_folder], "--capture-dir"),
        (keep + ["--capture-dir", pictures], "--capture-dir"),
        (keep + ["--capture-build", "x"], "x"),
        (keep + ["--bogus"], "--bogus"),
        (keep + ["--autoplay", "x"], "--autoplay"),
        (keep + ["--autoplay", "0"], "--autoplay"),
        (keep + ["--width", "-3"], "--width"),
        (keep + ["--frames", "0"], "--frames"),
        (keep + ["--level"], "--level"),
        (keep + ["stray"], "stray"),
    ])
    usage = run(game, ["--help"], cwd).stdout
    for flag in ("--headless", "--frames", "--capture", "--width", "--height", "--data-dir", "--level", "--autoplay",
                 "--demo", "--list-notifications", "--capture-build", "--dev", "--capture-dir"):
        check(flag in usage, f"tubesort --help lists {flag}")
    check(folder_is_empty(data), "bad command lines leave the data folder empty")
    check(not os.path.exists(pictures), "bad command lines make no capture folder")

    malformed = os.path.join(scratch, "malformed.json")
    with open(malformed, "w") as f:
        f.write('{"puzzle_id": "x", "tubes": [[1, 2], "a"], "steps": []}')
    broken = os.path.join(scratch, "broken.json")
    with open(broken, "w") as f:
        f.write('{"puzzle_id": ')
    missing = os.path.join(scratch, "missing.json")
    for level, named in ((malformed, "tubes[1]"), (broken, "broken.json"), (missing, "missing.json")):
        for folder in (data, os.path.join(scratch, "not-yet-made")):
            shown = check_bad_file(game, folder, "--level", level, named, cwd)
        check(folder_is_empty(data), f"{shown}: the data folder stays empty")
        check(not os.path.exists(os.path.join(scratch, "not-yet-made")), f"{shown}: no data folder is made")

    # A bad services file is bad input too: one error line naming the file and the field.
    services = (
        ('{"analytics": ', "bad-syntax.json", "bad-syntax.json"),
        ('{"analytics": {"max_file_size": 4096}}', "unknown-key.json", "analytics.max_file_size"),
        ('{"attribution": {"max_file_bytes": -1}}', "out-of-range.json", "attribution.max_file_bytes"),
        (None, "no-such-services.json", "no-such-services.json"),
    )
    for text, file_name, named in services:
        path = os.path.join(scratch, file_name)
        if text is not None:
            with open(path, "w") as f:
                f.write(text)
        shown = check_bad_file(game, data, "--services", path, named, cwd)
        check(folder_is_empty(data), f"{shown}: the data folder stays empty")


def check_list_notifications(game, scratch, cwd):
    """--list-notifications prints the stored reminders without a window and without touching
    a folder the game never used; a damaged schedule is a warning, never a crash."""
    fresh = os.path.join(scratch, "fresh")
    os.makedirs(fresh)
    result = run(game, ["--list-notifications", "--data-dir", fresh], cwd)
    check(result.returncode == 0 and result.stdout == "No reminders are scheduled\n",
          "--list-notifications on a fresh folder: none, exit 0", result)
    check(folder_is_empty(fresh), "--list-notifications leaves a fresh folder empty")

    kept = os.path.join(scratch, "kept")
    os.makedirs(kept)
    schedule = ('[{"id": 1, "channel": "channel_id", "title": "It\'s been a while", '
                '"text": "*\u201cCome back\u201d", "fire": "2026-06-14T19:59:00+00:00"}]')
    store = sqlite3.connect(os.path.join(kept, "settings.db"))
    store.execute("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")
    store.execute("INSERT INTO settings VALUES ('platform_notifications', 3, ?)", (schedule,))
    store.commit()
    store.close()
    # No display is needed: the listing opens no window.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    result = subprocess.run([game, "--list-notifications", "--data-dir", kept], cwd=cwd, capture_output=True,
                            text=True, timeout=120, env=env)
    check(result.returncode == 0 and result.stdout ==
          '2026-06-14T19:59:00+00:00  "It\'s been a while"  "*\u201cCome back\u201d"\n',
          "--list-notifications prints each stored reminder on one line", result)


def check_tool(tool, scratch, cwd):
    name = os.path.basename(tool)
    bad = [(["--bogus"], "--bogus"), (["--out"], "--out")]
    if name == "tubesort-levels":
        bad += [(["solve", "x.json", "--jobs", "-1"], "--jobs"), (["fly", "x.json"], "COMMAND"), ([], "COMMAND")]
    # The output folder is a flag of its own, never a stray argument.
    if name == "tubesort-artgen":
        bad += [(["--assets", "src"], "--out"), (["src", "out"], "src")]
    if name == "tubesort-soundgen":
        bad += [([], "--out"), (["out"], "out")]
    if name == "tubesort-skin-showcase":
        bad += [(["--width", "-3"], "--width")]
    check_answers(tool, name, cwd, bad)
    if name == "tubesort-soundgen":
        result = run(tool, ["--out", "/dev/null/sounds"], cwd)
        check(result.returncode == 1, f"{name} into a folder it cannot make: exit status 1", result)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True)
    parser.add_argument("--tool", action="append", default=[])
    parser.add_argument("--scratch", required=True, help="a folder this test may empty and use")
    options = parser.parse_args()

    shutil.rmtree(options.scratch, ignore_errors=True)
    cwd = os.path.join(options.scratch, "cwd")
    os.makedirs(cwd)
    check_game(options.game, options.scratch, cwd)
    check_list_notifications(options.game, options.scratch, cwd)
    for tool in options.tool:
        check_tool(tool, options.scratch, cwd)
    check(folder_is_empty(cwd), f"the working folder stays empty, has {os.listdir(cwd)}")

    for failure in failures:
        print("FAIL:", failure)
    print(f"command lines: {len(failures)} failures (game and {len(options.tool)} tools)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
