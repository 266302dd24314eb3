#!/usr/bin/env bash
# Fuzzes one target for a fixed time. New inputs go to a scratch corpus, so the committed one
# stays as it is; a crashing input is kept beside it and its path printed, for the corpus.
#
# usage: run_fuzz_target.sh TARGET CORPUS WORK SECONDS [libFuzzer options...]
set -euo pipefail
target="$1" corpus="$2" work="$3" seconds="$4"
shift 4
rm -rf "$work"
mkdir -p "$work/corpus" "$work/crashes"
# Two workers would share the machine's two cores with whatever else runs: one process, timed.
exec "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
  -artifact_prefix="$work/crashes/" "$@" "$work/corpus" "$corpus"
