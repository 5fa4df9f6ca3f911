#!/usr/bin/env bash
# Installs the framework's release RELEASE with pip into a new virtual environment VENV, as the framework's users
# install it. Status 2, with pip's last words, when it cannot be had.
#   bash scripts/real-server/install-framework.sh VENV RELEASE
set -euo pipefail
source "$(dirname "$0")/shared.sh"
venv=${1:?usage: install-framework.sh VENV RELEASE}
release=${2:?usage: install-framework.sh VENV RELEASE}

"$(host_python)" -m venv "${venv}" || cannot_have "$(host_python) could not make a virtual environment in ${venv}"
programs=$(venv_programs "${venv}")
log="${venv}/pip-install.log"
"${programs}/python" -m pip install --disable-pip-version-check "endstone==${release}" >"${log}" 2>&1 || {
    tail -n 20 "${log}" >&2
    cannot_have "pip could not install endstone==${release}"
}
launcher="${programs}/endstone"
[ -x "${launcher}" ] || [ -x "${launcher}.exe" ] || cannot_have "endstone==${release} installed no endstone command"
echo "real-server: endstone==${release} installed in ${venv}"
