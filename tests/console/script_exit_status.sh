#!/bin/sh
# A script whose expectation fails: the dev host exits with 1 and says where and what on standard error.
devhost=$1
library=$2
script=$(mktemp)
trap 'rm -f "$script"' EXIT
printf '%s\n' '# keepinventory is off in a new world' 'expect-rule keepinventory true' 'rules' >"$script"
errors=$("$devhost" "$library" --script "$script" 2>&1 >/dev/null)
status=$?
expected="$script:2: rule keepinventory: expected \"true\", saw \"false\""
if [ "$status" -ne 1 ] || [ "$errors" != "$expected" ]; then
    echo "exit status $status (expected 1), standard error:"
    echo "$errors"
    echo "expected:"
    echo "$expected"
    exit 1
fi
