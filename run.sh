#!/usr/bin/env bash
# Sets up, builds the release preset and plays the sample game: the test server plays the sample
# world on 127.0.0.1:9676 in the background and the client starts at its log-in against it; the
# server stops when the client exits. Arguments go to the client, except a first
# "--server HOST:PORT", which plays against that server instead: the server list beside the
# program then names it alone (and no test server is started).
set -euo pipefail
cd "$(dirname "$0")"

server=""
if [ "${1:-}" = "--server" ]; then
  server="${2:-}"
  if [[ ! "$server" =~ ^[0-9]{1,3}(\.[0-9]{1,3}){3}:[0-9]{1,5}$ ]]; then
    echo "run.sh: --server takes HOST:PORT, an IPv4 address and a port (127.0.0.1:9676)" >&2
    exit 2
  fi
  shift 2
fi

tools/setup.sh
tools/build-release.sh

program=build/release/src/kestrava
# The C allocator asks for large pages where the system grants them on request (the usual
# "madvise" setting): a crowd's models spread over some hundred megabytes, and in 4 KB pages
# their walk each frame misses the address translation's caches at every few lines.
if [[ "${GLIBC_TUNABLES:-}" != *glibc.malloc.hugetlb=* ]]; then
  export GLIBC_TUNABLES="${GLIBC_TUNABLES:+${GLIBC_TUNABLES}:}glibc.malloc.hugetlb=1"
fi
if [ -n "$server" ]; then
  cat >build/release/src/data/xmls/ServerList.xml <<EOF
<?xml version="1.0" encoding="euc-kr" ?>
<ServerList>
    <server name="${server}" ip="${server%:*}" port="${server##*:}" state="" />
</ServerList>
EOF
  exec "$program" -x "$@"
fi

# The sample world: characters and monsters around the entry, on the sample ground.
log=build/release/testserver.log
build/release/tools/testserver/kestrava_testserver --characters 6 --monsters 4 >"$log" 2>&1 &
server_pid=$!
stop_server() { kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; }
trap stop_server EXIT
for _ in $(seq 100); do
  grep -q "listening on" "$log" && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "run.sh: the test server did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
echo "run.sh: the test server plays the sample world (its log: $log); log in with any name and password"
"$program" -x "$@"
