#!/bin/sh
# Runs one built fuzz target for a bounded time over a fresh copy of its seed corpus.
# usage: run_fuzz.sh <target> <fuzz build dir>   (LWO_FUZZ_SECONDS: the time, 20 s by default)
t=$1
bin=$2
seconds=${LWO_FUZZ_SECONDS:-20}
[ -x "$bin/${t}_fuzz" ] || { echo "${t}_fuzz not built: skipped"; exit 77; }
work=$(mktemp -d /tmp/kvfuzz_run_XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/seeds" && "$bin/fuzz_seeds" "$work/seeds" || exit 1
mkdir -p "$work/corpus"
cd "$work" || exit 1
"$bin/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 corpus "seeds/$t"
