#!/bin/sh
# Starts the installed game, which lives beside its content in lib/karunera.
exec "$(dirname "$(readlink -f "$0")")/../lib/karunera/karunera" "$@"
