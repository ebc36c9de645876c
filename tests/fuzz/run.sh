#!/usr/bin/env bash
# Seeds the fuzz targets from the baked content and the sources, then runs them.
#   tests/fuzz/run.sh [--time SECONDS] [--jobs N] [TARGET...]
# TARGET is a program name without "-fuzz" (bundle, sound-cue, snapshot, scenario, socket-frame, api-reply,
# server-socket, room-frame); the default is all of them. Build them first: cmake --preset fuzz && ninja -C build/fuzz fuzzers. What a target finds
# lands in build/fuzz/findings/TARGET; its log is build/fuzz/findings/TARGET.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/fuzz
content=${VELTRUNE_CONTENT:-$root/build/release/content}
seconds=600
jobs=3
while (($#)); do
    case $1 in
        --time) seconds=$2; shift ;;
        --jobs) jobs=$2; shift ;;
        *) break ;;
    esac
    shift
done
targets=("$@")
((${#targets[@]})) || targets=(bundle sound-cue snapshot scenario socket-frame api-reply server-socket room-frame)

# seed TARGET FILE...: copies the files that are small enough to mutate quickly.
seed() {
    local folder=$build/corpus/$1
    shift
    mkdir -p "$folder"
    local file
    for file in "$@"; do
        [[ -f $file && $(stat -c %s "$file") -le 65536 ]] && cp "$file" "$folder/$(basename "$file")"
    done
    return 0
}

# text TARGET NAME TEXT: a seed written here.
text() {
    mkdir -p "$build/corpus/$1"
    printf '%s' "$3" >"$build/corpus/$1/$2"
}

seed bundle "$content"/server/bundles/* "$content"/server/sound/*
python3 - "$build/corpus/sound-cue" <<'EOF'
import struct, sys, pathlib
folder = pathlib.Path(sys.argv[1]); folder.mkdir(parents=True, exist_ok=True)
def head(major, n):
    if n < 24: return bytes([major << 5 | n])
    if n < 256: return bytes([major << 5 | 24, n])
    return bytes([major << 5 | 25]) + struct.pack('>H', n)
def text(s): return head(3, len(s)) + s.encode()
def cue(frames, layers, loop=None):
    items = [text('frames') + head(0, frames), text('layers') + head(4, len(layers))]
    for data, control, value in layers:
        items[1] += head(5, 3) + text('data') + head(2, len(data)) + data + text('control') + text(control) \
            + text('controlValue') + b'\xfa' + struct.pack('>f', value)
    if loop is not None: items.append(text('loopStart') + head(0, loop))
    return head(5, len(items)) + b''.join(items)
(folder / 'one').write_bytes(cue(100, [(b'OggS\0\0', '', 0.0)]))
(folder / 'loop').write_bytes(cue(4410, [(b'OggS', '', 0.0), (b'OggS', 'intensity', 0.5)], loop=10))
EOF
for record in "$root"/src/battle/model/snapshot/*.h; do
    grep -oE '\b_?[a-z][A-Za-z]+\b' "$record" | sort -u | sed 's/.*/"\\"&\\""/'
done | sort -u >"$build/snapshot.dict"
text snapshot random '{"s0":1,"s1":2,"s2":3,"s3":4}'
text snapshot scene '{"_randomSeed":7,"_randomState":{"s0":1,"s1":2,"s2":3,"s3":4},"_chapterId":1,"_myCardIds":[1,2]}'
text snapshot list '{"_l":[{"cardId":1,"supportId":0,"toTrashCount":2}]}'
text snapshot trash '{"mementoes":[{"cardId":1,"supportId":0,"toTrashCount":2}]}'
seed scenario "$root"/assets/scenarios/*.xml
text socket-frame open '97:0{"sid":"4f2a","upgrades":["websocket"],"pingInterval":25000,"pingTimeout":60000}'
text socket-frame event '42["online",{"socket_id":"4f2a"}]'
text socket-frame space '42/chat,["invite for private battle","{}","c2ln"]'
text socket-frame probe '2probe'
# A whole connection, a line a frame: the probe's answer, the namespace, events, a reconnection (see socket_frame_fuzz.cpp).
text socket-frame session $'3probe\n40\n42["invite for private battle","Aoi invites you"]\n3\n\x02\n3probe\n40/chat,\n42["online",{"socket_id":"4f2a"}]\n41'
text api-reply ok '{"r":"eyJ1c2VyIjp7fX0=","h":"c2lnbmF0dXJl","c":0}'
text api-reply fault '{"r":"","h":"","c":2001}'
text api-reply text '{"r":"*","h":"*","c":"1"}'
# Each record: a byte that says who acts and how (see server_socket_fuzz.cpp), then a frame up to a line break.
relay() { printf '%b' "$2" >"$build/corpus/server-socket/$1"; }
mkdir -p "$build/corpus/server-socket"
relay room '\x00{"op":"create","room":"a","ttl":30}\n\x01{"op":"join","room":"a"}\n\x00{"op":"rpc","object":"o","method":"m","target":1,"param":"p"}\n\x01{"op":"sync"}\n\x41\n\x01{"op":"leave"}'
relay late '\x00{"op":"join","room":"b"}\n\x01{"op":"create","room":"b","ttl":0}\n\x02{"op":"rpc","object":"o","method":"m","target":4,"param":"p"}\n\x80\n\x42'
relay presence '\xc0probe\n\xc02probe\n\xc05\n\xc042["online","{}","c2ln"]\n\xc041'
# The same records for the client's side of a room (see room_frame_fuzz.cpp): what arrives, what the client asks for.
room() { mkdir -p "$build/corpus/room-frame"; printf '%b' "$2" >"$build/corpus/room-frame/$1"; }
room host '\x00{"op":"lobby","own_id":3}\n\x41a\n\x00{"op":"created"}\n\x00{"op":"entered","member":4}\n\x43{}\n\x00{"op":"rpc","sender":4,"object":"o","method":"m","param":"{\\"x\\":1}"}\n\x45\n\x00{"op":"synced","own_buffered":1}\n\x00{"op":"left","member":"4"}\n\x46'
room guest '\x00{"op":"lobby","own_id":"4"}\n\x42a\n\x00{"op":"joined","host":3,"own_buffered":0}\n\x00{"op":"rpc","sender":3,"object":"o","method":"m"}\n\x00{"op":"beat"}\n\x80lost\n\x40\n\x00{"op":"lobby","own_id":4}\n\xc2{"op":"join_failed"}'
room react '\xc1{"op":"lobby","own_id":3}\n\xc1{"op":"created"}\n\xc1{"op":"rpc","sender":4,"object":"o","method":"m","param":"p"}\n\xc2{"op":"synced","own_buffered":0}\n\x00{"op":"refused"}\n\x81\n\x00{"op":"create_failed"}'

mkdir -p "$build/findings"
export VELTRUNE_CONTENT=$content
run() {
    local target=$1 extra=()
    [[ $target == snapshot ]] && extra=(-dict="$build/snapshot.dict")
    mkdir -p "$build/findings/$target" "$build/corpus/$target.out"
    if "$build/bin/$target-fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target/" "${extra[@]}" \
        "$build/corpus/$target.out" "$build/corpus/$target" >"$build/findings/$target.log" 2>&1; then
        echo "$target: clean"
    else
        echo "$target: FOUND, see $build/findings/$target.log"
        return 1
    fi
}
# Exits non-zero when any target found something.
failed=0
running=0
for target in "${targets[@]}"; do
    run "$target" &
    if ((++running >= jobs)); then
        wait -n || failed=1
        running=$((running - 1))
    fi
done
while ((running > 0)); do
    wait -n || failed=1
    running=$((running - 1))
done
exit $failed
