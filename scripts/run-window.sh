#!/usr/bin/env bash
# Opens the window on a fresh copy of the sample folder.
echo "The window is not built yet; use build/cuewright-cli for now."
exit 0
