#!/usr/bin/env bash
# Installs what is missing, builds, and runs csillag.
set -euo pipefail
cd "$(dirname "$0")"
# The set-up reads nothing and writes to the error output: standard input and output belong to
# the program (its keys and its text when it runs as a pipe).
tools/setup.sh csillag </dev/null >&2
exec build/default/csillag "$@"
