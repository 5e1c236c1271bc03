# Helpers of the gallery tests, sourced by them: the kit buttons of a tree dump by label.
# Callers set WORK (a temporary folder) and a fail function before sourcing this.

# list_buttons TREE.json: writes "X Y LABEL", the centre of every labelled button, to $WORK/buttons.
list_buttons() {
  python3 - "$1" >"$WORK/buttons" <<'PY' || fail "no buttons in the page's tree"
import json, sys
def walk(n, button=None):
    if n.get("label") is None and n["name"] == "_labelTXT" and button:
        x, y, w, h = button["bounds"]
        print("%d %d %s" % (round(x + w / 2), round(y + h / 2), n.get("text", "")))
    for c in n["children"]:
        walk(c, n if n.get("class") == "Button" else button)
walk(json.load(open(sys.argv[1]))["tree"])
PY
}

# at LABEL: the centre of the button labelled LABEL, "X Y", or nothing.
at() { awk -v l="$1" '{x=$1; y=$2; $1=""; $2=""; sub(/^  /, ""); if ($0 == l) { print x, y; exit } }' "$WORK/buttons"; }
