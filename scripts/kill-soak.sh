#!/usr/bin/env bash
# Kill soak of the player's data folder: autoplay killed with SIGKILL at chosen moments (during
# play, a win and its rewards, an ad, the binary store's save) and restarted, KILLS times (default
# 500), each kill followed by tubesort-store-check on the folder as the kill left it. Prints the
# kills done, the levels won and each check's failures; exit status 1 on any failure.
#
#   bash scripts/kill-soak.sh [KILLS] [--seed N] [--build DIR] [--work DIR] [--delay-ms MS]
#
# Needs a built tree (the game, the checker and the assets; default folder: build).
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 scripts/kill_soak.py "$@"
