#!/bin/sh
# --web NAME:PORT, the name meaning both ::1 and 127.0.0.1 (a hosts file of its own, in a mount namespace of its
# own), while another program listens on one of them at that port: a browser given the name could reach that
# program, so the dev host does not start and says why, status 2. With both free it serves the page.
devhost=$1
library=$2
if [ "${SHARED_NAME_HOSTS:-}" = "" ]; then
    if ! unshare --mount --propagation private true 2>/dev/null; then
        echo "no mount namespace here: skipping the test of a name with two addresses"
        exit 77
    fi
    hosts=$(mktemp)
    trap 'rm -f "$hosts"' EXIT
    printf '::1 twofold\n127.0.0.1 twofold\n' >"$hosts"
    SHARED_NAME_HOSTS=$hosts unshare --mount --propagation private \
        sh -c 'mount --bind "$SHARED_NAME_HOSTS" /etc/hosts && exec sh "$0" "$1" "$2"' "$0" "$devhost" "$library"
    exit $?
fi

fail() {
    echo "$*"
    exit 1
}
[ "$(getent ahosts twofold | awk '$2 == "STREAM" { print $1 }' | sort | tr '\n' ' ')" = "127.0.0.1 ::1 " ] ||
    fail "the hosts file did not give twofold two addresses"

for held in ::1 127.0.0.1; do
    port_file=$(mktemp)
    python3 - "$held" "$port_file" <<'PY' &
import socket, sys, time
family = socket.AF_INET6 if ":" in sys.argv[1] else socket.AF_INET
holder = socket.socket(family)
holder.bind((sys.argv[1], 0))
holder.listen()
with open(sys.argv[2], "w") as out:
    out.write(str(holder.getsockname()[1]))
time.sleep(30)
PY
    holder=$!
    tries=0
    until [ -s "$port_file" ]; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || fail "the other program never listened on $held"
        sleep 0.1
    done
    port=$(cat "$port_file")
    rm -f "$port_file"
    errors=$(echo quit | "$devhost" "$library" --web "twofold:$port" --script - 2>&1 >/dev/null)
    status=$?
    kill "$holder"
    wait "$holder" 2>/dev/null
    case $held in *:*) shown="[$held]:$port" ;; *) shown="$held:$port" ;; esac
    [ "$status" -eq 2 ] && printf '%s\n' "$errors" | grep -qF "another program listens at http://$shown/" ||
        fail "with $held:$port held: status $status, said: $errors"
done

said=$(echo quit | "$devhost" "$library" --web twofold:0 --script - 2>&1) || fail "with both free: status $?: $said"
printf '%s\n' "$said" | grep -q "^web page: http://twofold:[0-9]*/ " || fail "with both free: $said"
echo "a name with two addresses: passed"
