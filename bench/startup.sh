#!/usr/bin/env bash
# Start-up under a virtual X display: the time from the game's start to the first frame of its loading screen,
# and its resident memory 3 s after start.
#
#   bench/startup.sh [path/to/mahjong] [runs] [first|later]     (default: build/release/app/mahjong, 5, first)
#
# "first": each run is a first launch on a fresh data folder (the privacy notice waits on screen). "later": each
# run follows a launch that passed the notice, so it goes through the SDK's start into the game scene.
# SDL_RENDER_DRIVER=opengl bench/startup.sh ... measures the accelerated renderer for comparison.
# Installs Xvfb (Debian package xvfb) when it is missing.
set -euo pipefail

game=${1:-build/release/app/mahjong}
runs=${2:-5}
mode=${3:-first}
[[ "$mode" == first || "$mode" == later ]] || { echo "startup: the mode is first or later, not $mode" >&2; exit 2; }
[[ -x "$game" ]] || { echo "startup: no game executable at $game (build the release configuration first)" >&2; exit 1; }

if ! command -v Xvfb >/dev/null 2>&1; then
  if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
  echo "startup: installing xvfb" >&2
  "${sudo[@]}" apt-get install -y -q xvfb >/dev/null
fi

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number.
display=77
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.01; done
[[ -e /tmp/.X11-unix/X$display ]] || { echo "startup: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

now_ns() { date +%s%N; }

first_frames=()
resident=()
for run in $(seq "$runs"); do
  data="$work/data-$run"
  out="$work/run-$run.log"
  if [[ "$mode" == later ]]; then
    DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --accept-privacy --frames 200 >/dev/null 2>&1
  fi
  start=$(now_ns)
  DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --frames 300 >"$out" 2>&1 &
  game_pid=$!
  first=
  deadline=$((start + 10000000000))
  while [[ -z "$first" ]]; do
    if grep -q "First frame shown" "$out" 2>/dev/null; then first=$(( ($(now_ns) - start) / 1000000 )); break; fi
    kill -0 "$game_pid" 2>/dev/null || break
    (( $(now_ns) < deadline )) || break
    sleep 0.002
  done
  [[ -n "$first" ]] || { echo "startup: run $run showed no frame" >&2; cat "$out" >&2; exit 1; }
  # Resident memory 3 s after the start.
  wait_ns=$((start + 3000000000 - $(now_ns)))
  (( wait_ns > 0 )) && sleep "$(printf '%d.%09d' $((wait_ns / 1000000000)) $((wait_ns % 1000000000)))"
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status")
  gl=no
  grep -qE 'libGL[A-Z.]|libEGL|swrast|llvmpipe|libgallium|_dri[.]so' "/proc/$game_pid/maps" && gl=yes
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=
  renderer=$(grep -o "First frame shown ([^)]*)" "$out" | head -1)
  printf 'run %d: first frame %4d ms, resident %6.1f MB after 3 s, GL stack loaded: %s, %s\n' \
    "$run" "$first" "$(awk -v kb="$rss" 'BEGIN { print kb / 1024 }')" "$gl" "$renderer"
  first_frames+=("$first")
  resident+=("$rss")
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '%s launch, median: first frame %d ms (target 300), resident %.1f MB (target under 64)\n' \
  "$mode" "$(median "${first_frames[@]}")" "$(awk -v kb="$(median "${resident[@]}")" 'BEGIN { print kb / 1024 }')"
