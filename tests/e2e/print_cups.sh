#!/usr/bin/env bash
# Printing through a real print server: starts a CUPS daemon of its own on loopback (its
# own configuration, spool and logs in a temporary folder) with a cups-pdf queue, clicks
# the toolbar's print button of the kit gallery headless with CUPS_SERVER pointing there,
# and expects a one-page PDF from the queue. The daemon is stopped at the end.
# cups-pdf reads its settings only from /etc/cups/cups-pdf.conf (the path is compiled in),
# so the PDF lands where that file says (Out, ${HOME} being the job owner's home folder);
# the test finds it there by its job number and removes it again.
#   bash tests/e2e/print_cups.sh path/to/snip-and-style
set -u

BIN=${1:?usage: print_cups.sh path/to/snip-and-style}
WORK=
CUPSD_PID=
XVFB_PID=
PDF=

fail() {
  echo "print_cups: FAIL: $*" >&2
  if [[ -n $WORK && -s $WORK/log/error_log ]]; then
    echo "--- cupsd error_log (last lines) ---" >&2
    tail -n 30 "$WORK/log/error_log" >&2
  fi
  if [[ -n $WORK && -s $WORK/app.log ]]; then
    echo "--- program output ---" >&2
    tail -n 20 "$WORK/app.log" >&2
  fi
  exit 1
}

cleanup() {
  if [[ -n $CUPSD_PID ]]; then
    kill -TERM "$CUPSD_PID" 2>/dev/null
    wait "$CUPSD_PID" 2>/dev/null
  fi
  [[ -n $XVFB_PID ]] && kill -TERM "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  [[ -n $PDF ]] && rm -f "$PDF"
  [[ -n $WORK && -z ${PRINT_CUPS_KEEP:-} ]] && rm -rf "$WORK"
}
trap cleanup EXIT

[[ -x $BIN ]] || fail "no program at $BIN"
CUPSD=$(command -v cupsd || echo /usr/sbin/cupsd)
LPADMIN=$(command -v lpadmin || echo /usr/sbin/lpadmin)
[[ -x $CUPSD ]] || fail "cupsd is not installed (scripts/install-deps installs cups)"
[[ -x $LPADMIN ]] || fail "lpadmin is not installed (scripts/install-deps installs cups-client)"
[[ -x /usr/lib/cups/backend/cups-pdf ]] || fail "the cups-pdf backend is missing (printer-driver-cups-pdf)"
command -v pdfimages >/dev/null || fail "pdfimages is not installed (scripts/install-deps installs poppler-utils)"
PPD=
for p in /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd; do
  [[ -r $p ]] && PPD=$p && break
done
[[ -n $PPD ]] || fail "no cups-pdf PPD under /usr/share/ppd/cups-pdf"
command -v python3 >/dev/null || fail "python3 is needed to find a free port and read the tree dump"

WORK=$(mktemp -d)
# Filters run as the unprivileged user lp; they must reach the spool and the output folder.
chmod 755 "$WORK"
mkdir -p "$WORK"/{etc/ppd,etc/ssl,state,spool/tmp,cache,log,home}
chmod 755 "$WORK"/{etc,etc/ppd,state,cache,log}
chmod 1777 "$WORK"/spool/tmp
chmod 710 "$WORK/spool"
chgrp lp "$WORK/spool" 2>/dev/null || chmod 755 "$WORK/spool"

PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')

cat >"$WORK/etc/cups-files.conf" <<CONF
ServerRoot $WORK/etc
StateDir $WORK/state
RequestRoot $WORK/spool
TempDir $WORK/spool/tmp
CacheDir $WORK/cache
ErrorLog $WORK/log/error_log
AccessLog $WORK/log/access_log
PageLog $WORK/log/page_log
ServerKeychain $WORK/etc/ssl
User lp
Group lp
SystemGroup root
CONF

cat >"$WORK/etc/cupsd.conf" <<CONF
Listen 127.0.0.1:$PORT
LogLevel debug
Browsing No
WebInterface No
DefaultAuthType None
DefaultEncryption Never
<Location />
  Order allow,deny
  Allow from all
</Location>
<Location /admin>
  Order allow,deny
  Allow from all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

# Where cups-pdf will write the job of this user.
JOB_USER=$(id -un)
JOB_HOME=$(getent passwd "$JOB_USER" | cut -d: -f6)
PDF_DIR=$(sed -n 's/^[[:space:]]*Out[[:space:]]\{1,\}//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
PDF_DIR=${PDF_DIR:-'${HOME}/PDF'}
PDF_DIR=${PDF_DIR//'${HOME}'/$JOB_HOME}
PDF_DIR=${PDF_DIR//'${USER}'/$JOB_USER}

"$CUPSD" -f -c "$WORK/etc/cupsd.conf" -s "$WORK/etc/cups-files.conf" >"$WORK/log/cupsd.out" 2>&1 &
CUPSD_PID=$!

export CUPS_SERVER=127.0.0.1:$PORT
for _ in $(seq 1 100); do
  # lpstat -r succeeds with "scheduler is not running" too: wait for the words
  lpstat -r 2>/dev/null | grep -q "is running" && break
  kill -0 "$CUPSD_PID" 2>/dev/null || fail "cupsd ended at start: $(cat "$WORK/log/cupsd.out")"
  sleep 0.1
done
lpstat -r 2>/dev/null | grep -q "is running" || fail "cupsd did not answer on 127.0.0.1:$PORT"

"$LPADMIN" -p PDF -E -v cups-pdf:/ -P "$PPD" >"$WORK/lpadmin.log" 2>&1 ||
  fail "lpadmin could not add the PDF queue: $(cat "$WORK/lpadmin.log")"
"$LPADMIN" -d PDF >>"$WORK/lpadmin.log" 2>&1 || fail "lpadmin could not make PDF the default"

# Where the toolbar's print button is: read from the gallery's tree.
HOME="$WORK/home" "$BIN" --headless --gallery --dump-tree "$WORK/tree.json" >"$WORK/app.log" 2>&1 ||
  fail "the gallery did not run headless"
read -r PX PY < <(python3 - "$WORK/tree.json" <<'PY'
import json, sys
def walk(n, inside=False):
    inside = inside or n["name"] == "_console"
    if inside and n["name"] == "print":
        x, y, w, h = n["bounds"]
        print(round(x + w / 2), round(y + h / 2))
        sys.exit(0)
    for c in n["children"]:
        walk(c, inside)
walk(json.load(open(sys.argv[1]))["tree"])
sys.exit("no print button in the toolbar")
PY
) || fail "no print button found in the gallery's tree"

cat >"$WORK/click.jsonl" <<JSON
{"tick":1,"type":"move","x":$PX,"y":$PY}
{"tick":2,"type":"down","x":$PX,"y":$PY}
{"tick":3,"type":"up","x":$PX,"y":$PY}
JSON
# One printer: no choice dialog, even where zenity is installed.
touch "$WORK/before-print"
HOME="$WORK/home" "$BIN" --headless --gallery --replay "$WORK/click.jsonl" --ticks 6 >"$WORK/app.log" 2>&1 ||
  fail "the program failed while printing"
grep -q "error printing" "$WORK/app.log" && fail "the program reported: error printing"
JOB=$(sed -n 's/.*Print job \([0-9]\{1,\}\) sent to PDF.*/\1/p' "$WORK/app.log" | head -n 1)
[[ -n $JOB ]] || fail "the program did not send a print job"

# The queue is done when the job is no longer pending; the PDF is written by then.
for _ in $(seq 1 300); do
  lpstat -o PDF 2>/dev/null | grep -q "PDF-$JOB " || break
  sleep 0.1
done
PDF=$(find "$PDF_DIR" -maxdepth 1 -name "*-job_$JOB.pdf" -newer "$WORK/before-print" 2>/dev/null | head -n 1)
[[ -n $PDF ]] || fail "no PDF of job $JOB in $PDF_DIR (cups-pdf log: $(tail -n 3 /var/log/cups/cups-pdf-PDF_log 2>/dev/null))"
head -c 5 "$PDF" | grep -q '%PDF-' || fail "$PDF is not a PDF file"
PAGES=$(grep -a -c '/Type */Page[^s]' "$PDF")
[[ $PAGES -eq 1 ]] || fail "the PDF has $PAGES pages, not one"
# The page holds the look drawn at the printer's scale, not a stage-sized picture stretched:
# an image of at least 300 dpi where it lies on the page.
PPI=$(pdfimages -list "$PDF" 2>/dev/null | awk 'NR > 2 && $13 + 0 > best { best = $13 + 0 } END { print best + 0 }')
[[ ${PPI%.*} -ge 300 ]] || fail "the printed image is $PPI dpi on the page, not 300 or more ($(pdfimages -list "$PDF" 2>&1 | tail -n +3))"
echo "print_cups: OK: job printed to $(basename "$PDF") ($(stat -c %s "$PDF") bytes, 1 page)"

# With two printers the program asks which one (zenity --list); a double answers for the user.
# The chooser runs beside the game, which ticks on meanwhile; so these runs are in a window,
# whose ticks keep the clock's pace (90 ticks, 3 s), and the answer comes while they run.
source "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
start_xvfb || fail "no X server could be started"
"$LPADMIN" -p PDF2 -E -v cups-pdf:/ -P "$PPD" >>"$WORK/lpadmin.log" 2>&1 || fail "lpadmin could not add a second queue"
mkdir -p "$WORK/bin"
choose() {
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/choice-args"\n%s\n' "$WORK" "$1" >"$WORK/bin/zenity"
  chmod 755 "$WORK/bin/zenity"
  PATH="$WORK/bin:$PATH" HOME="$WORK/home" SDL_AUDIODRIVER=dummy "$BIN" --gallery --replay "$WORK/click.jsonl" \
    --ticks 90 >"$WORK/app.log" 2>&1 || fail "the program failed while printing with a choice"
}
# A chooser that takes a second: the game does not wait for it.
choose 'sleep 1; echo PDF2'
grep -q -- "--list" "$WORK/choice-args" || fail "no printer choice was offered"
grep -qx "PDF2" "$WORK/choice-args" || fail "the choice did not list PDF2"
grep -q "Print job [0-9]* sent to PDF2" "$WORK/app.log" || fail "the chosen printer did not get the job"
choose 'exit 1'
grep -q "error printing" "$WORK/app.log" || fail "a cancelled choice did not give: error printing"
grep -q "Print job" "$WORK/app.log" && fail "a cancelled choice still sent a job"
# The job of PDF2 went to the same cups-pdf folder; take it away with ours.
for _ in $(seq 1 300); do
  lpstat -o PDF2 2>/dev/null | grep -q . || break
  sleep 0.1
done
find "$PDF_DIR" -maxdepth 1 -name '*-job_*.pdf' -newer "$WORK/before-print" -delete 2>/dev/null
echo "print_cups: OK: the printer choice picks the queue, and a cancelled choice prints nothing"
