# SPDX-License-Identifier: MIT
# Runs one case file in a scratch folder and prints its result for the host:
#   @@ pass BUILD/CASE (N s)   @@ fail BUILD/CASE: what differed   @@ skip BUILD/CASE: why
# A case reports a difference by calling fail, a reason not to run by calling skip; the
# first one ends it.
. /cases/lib.sh
case_file=$1
CASE_NAME=$(basename "$BUILD")/$(basename "$case_file" .sh)
export CASE_NAME
CASE_DIR=$(mktemp -d /tmp/case.XXXXXX)
export CASE_DIR
chmod 755 "$CASE_DIR"
cd "$CASE_DIR" || exit 1
started=$(date +%s)
if (. "$case_file"); then
    echo "@@ pass $CASE_NAME ($(($(date +%s) - started)) s)"
fi
cd /
rm -rf "$CASE_DIR"
