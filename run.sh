#!/usr/bin/env bash
# Installs what is missing, builds, and runs csillag.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh csillag
exec build/default/program/csillag "$@"
