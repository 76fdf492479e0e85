#!/usr/bin/env bash
# Installs what the tool needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DK7_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target k7m24 program_files
exec build/release/bin/k7m24
