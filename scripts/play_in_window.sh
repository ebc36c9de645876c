#!/usr/bin/env bash
# Plays the game in a 720 x 960 window by touches for half an hour, at the pace of a player: round after round of the
# card book paged, a practice battle against the computer, the deck book, the shop's pack, skin, mat and sleeve pages
# and the home tabs. Prints the process's resident memory every 10 s and as each return home settles, and at the end
# the median of each 5 minutes.
#
# usage: scripts/play_in_window.sh [MINUTES] [DRIVE]
#   MINUTES  how long to play (30)
#   DRIVE    the veltrune-drive to play with (this checkout's release build)
# Without a display the window is drawn offscreen, by the same software rasteriser.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-30}
drive=${2:-$root/build/release/bin/veltrune-drive}
[[ -x $drive ]] || { echo "play_in_window: no $drive; build it with ./check --build" >&2; exit 2; }
[[ -n ${DISPLAY:-} ]] || export SDL_VIDEODRIVER=offscreen
export LIBGL_ALWAYS_SOFTWARE=1

work=$(mktemp -d)
pid=
finish() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
mkfifo "$work/commands"
"$drive" --player veteran --window 720x960 --realtime "$work/commands" >"$work/said" 2>"$work/errors" &
pid=$!
exec 3>"$work/commands"
# From the title, as a player comes in.
printf '%s\n' 'wait scene TitleScene' 'wait idle' 'tap 0 0' 'tap ConfirmDownloadPopup/Popup/OKButton' \
    'wait scene HomeScene' 'wait idle' >&3

resident() { awk '/^VmRSS:/ { printf "%.0f", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null; }
clock() { printf '%2d:%02d' $((($1 - start) / 60)) $((($1 - start) % 60)); }

start=$SECONDS
end=$((start + minutes * 60))
next_sample=$start
rounds=0
heard=0
while ((SECONDS < end)) && kill -0 "$pid" 2>/dev/null; do
    now=$SECONDS
    if ((now >= next_sample)); then
        mib=$(resident)
        [[ -n $mib ]] && echo "$((now - start)) $mib" >>"$work/samples"
        next_sample=$((next_sample + 10))
    fi
    # What the game said since: each return home, with the memory as it settled.
    lines=$(wc -l <"$work/said")
    if ((lines > heard)); then
        mib=$(resident)
        sed -n "$((heard + 1)),${lines}p" "$work/said" | while read -r line; do echo "$(clock "$now")  $line, ${mib} MiB"; done
        heard=$lines
    fi
    # A round at a time, so that the play stops when the time is up.
    if (($(grep -c "^home after the home tabs" "$work/said" || true) == rounds)); then
        echo "round $rounds" >&3
        rounds=$((rounds + 1))
    fi
    sleep 1
done
if ! kill -0 "$pid" 2>/dev/null; then
    echo "play_in_window: the game stopped after $(clock $SECONDS):" >&2
    cat "$work/errors" >&2
    exit 1
fi

echo
echo "resident memory, MiB: median of each 5 minutes (lowest, highest)"
sort -n "$work/samples" | awk '
    { bucket = int($1 / 300); values[bucket] = values[bucket] " " $2; if (bucket > last) last = bucket }
    END {
        for (b = 0; b <= last; ++b) {
            n = split(substr(values[b], 2), v, " ")
            for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            printf "%3d-%2d min  %6.1f  (%d, %d)\n", b * 5, b * 5 + 5, median, v[1], v[n]
        }
    }'
