#!/bin/sh
# --web NAME:PORT, the name meaning both ::1 and 127.0.0.1 (a hosts file of its own, in mount and network
# namespaces of its own), while another program listens on one of them at that port: a browser given the name could
# reach that program, so the dev host does not start and says why, status 2. With both free it serves the page.
# With port 0, a port the system chose that another program holds on the other address is passed over. A browser
# takes localhost for both loopback addresses whatever the hosts file says: with the file naming 127.0.0.1 alone,
# another program on ::1 keeps `--web localhost:PORT` from starting too.
devhost=$1
library=$2
if [ "${SHARED_NAME_HOSTS:-}" = "" ]; then
    if ! unshare --mount --net --propagation private true 2>/dev/null; then
        echo "no mount or network namespace here: skipping the test of a name with two addresses"
        exit 77
    fi
    hosts=$(mktemp)
    trap 'rm -f "$hosts"' EXIT
    printf '::1 twofold\n127.0.0.1 twofold\n127.0.0.1 localhost\n' >"$hosts"
    SHARED_NAME_HOSTS=$hosts unshare --mount --net --propagation private \
        sh -c 'mount --bind "$SHARED_NAME_HOSTS" /etc/hosts && exec sh "$0" "$1" "$2"' "$0" "$devhost" "$library"
    exit $?
fi

fail() {
    echo "$*"
    exit 1
}
# A new network namespace has its loopback down.
python3 -c '
import fcntl, socket, struct
SIOCGIFFLAGS, SIOCSIFFLAGS, IFF_UP = 0x8913, 0x8914, 0x1
with socket.socket() as s:
    flags = struct.unpack("16sH", fcntl.ioctl(s, SIOCGIFFLAGS, struct.pack("16sH22x", b"lo", 0))[:18])[1]
    fcntl.ioctl(s, SIOCSIFFLAGS, struct.pack("16sH22x", b"lo", flags | IFF_UP))
' || fail "the loopback could not be brought up"
[ "$(getent ahosts twofold | awk '$2 == "STREAM" { print $1 }' | sort | tr '\n' ' ')" = "127.0.0.1 ::1 " ] ||
    fail "the hosts file did not give twofold two addresses"
[ "$(getent ahosts localhost | awk '$2 == "STREAM" { print $1 }' | sort | tr '\n' ' ')" = "127.0.0.1 " ] ||
    fail "the hosts file did not give localhost 127.0.0.1 alone"

for case in "twofold ::1" "twofold 127.0.0.1" "localhost ::1"; do
    name=${case% *}
    held=${case#* }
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
    errors=$(echo quit | "$devhost" "$library" --web "$name:$port" --script - 2>&1 >/dev/null)
    status=$?
    kill "$holder"
    wait "$holder" 2>/dev/null
    case $held in *:*) shown="[$held]:$port" ;; *) shown="$held:$port" ;; esac
    [ "$status" -eq 2 ] && printf '%s\n' "$errors" | grep -qF "another program listens at http://$shown/" ||
        fail "--web $name:$port with $held:$port held: status $status, said: $errors"
done

said=$(echo quit | "$devhost" "$library" --web twofold:0 --script - 2>&1) || fail "with both free: status $?: $said"
printf '%s\n' "$said" | grep -q "^web page: http://twofold:[0-9]*/ " || fail "with both free: $said"

# Four ports for the system to choose from, and the two it chooses first for a listener (the odd ones) held on
# 127.0.0.1: a dev host that asked again without keeping the ports it passed over would be given them again.
echo "40000 40003" >/proc/sys/net/ipv4/ip_local_port_range || fail "the ports to choose from could not be narrowed"
python3 - <<'PY' &
import socket, time
holders = [socket.create_server(("127.0.0.1", port)) for port in (40001, 40003)]
time.sleep(30)
PY
holder=$!
tries=0
until python3 -c 'import socket; socket.create_connection(("127.0.0.1", 40003)).close()' 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || fail "the other program never listened on 127.0.0.1:40003"
    sleep 0.1
done
said=$(echo quit | "$devhost" "$library" --web twofold:0 --script - 2>&1)
status=$?
kill "$holder"
wait "$holder" 2>/dev/null
[ "$status" -eq 0 ] || fail "with the chosen ports held on 127.0.0.1: status $status: $said"
printf '%s\n' "$said" | grep -q "^web page: http://twofold:4000[02]/ " || fail "with the chosen ports held: $said"
echo "a name with two addresses: passed"
