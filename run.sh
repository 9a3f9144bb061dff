#!/usr/bin/env bash
# Sets up, builds the release preset and runs the client.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake --preset release
cmake --build --preset release
exec build/release/src/kestrava -x "$@"
