#!/usr/bin/env bash
# Fails when a file includes from a layer that it must not know. ARCHITECTURE.md lists the layers.
cd "$(dirname "$0")/../src" || exit
status=0

# forbid FILE_PATTERN INCLUDE_PATTERN FOLDER...
forbid() {
    if grep -rsnE --include="$1" "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($2)" "${@:3}" | grep .; then status=1; fi
}

foundation='framework/|net/|data/|sound/'
battles='fx/|battle/|online/'
screens='scenes/|debug/'

forbid '*' "shared/|$foundation|$battles|$screens|app/|server/" engine
forbid '*' "$foundation|$battles|$screens|app/|server/" shared
forbid '*' "$foundation|$battles|$screens|app/" server
forbid '*.h' "$battles|$screens|app/|server/" framework net data sound
forbid '*.h' "$screens|app/|server/" fx battle online
forbid '*' 'app/|server/' scenes debug
forbid '*' 'SDL|E?GL|curl/|openssl/|boost/|pugixml|sqlite3|litehtml|imgui|backends/|freetype/|ft2build|utf8proc|unicode/|vorbis/|arpa/|sys/socket' \
    shared framework net data sound fx battle online scenes debug app

((status == 0)) || echo "These includes break the layering." >&2
exit $status
