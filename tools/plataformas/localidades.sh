#!/bin/sh
# Builds locales into DIR, for programs started with LOCPATH=DIR: a machine where only C and POSIX
# are generated (a fresh Debian, CI) still runs them in another language. Wine takes the Windows
# display language from the Unix locale, and only from one that exists. Needs the package locales
# (its sources in /usr/share/i18n); writes nothing outside DIR.
#
#   tools/plataformas/localidades.sh DIR pt_BR.UTF-8 es_ES.UTF-8 ...
set -eu
[ $# -ge 2 ] || { echo "usage: $0 DIR LOCALE.CHARSET..." >&2; exit 2; }
pasta=$1
shift
rm -rf "$pasta"
mkdir -p "$pasta"
for localidade in "$@"; do
    # localedef warns about the sources' small faults and exits with 1 for warnings alone; the
    # locale is written all the same. Anything else is a failure.
    status=0
    localedef -i "${localidade%%.*}" -f "${localidade#*.}" "$pasta/$localidade" >"$pasta/$localidade.log" 2>&1 || status=$?
    if [ "$status" -gt 1 ] || [ ! -f "$pasta/$localidade/LC_MESSAGES/SYS_LC_MESSAGES" ]; then
        cat "$pasta/$localidade.log" >&2
        echo "$0: could not build the locale $localidade" >&2
        exit 1
    fi
done
