#!/usr/bin/env bash
# The real program on a fresh root under Xvfb: create the database, log in as TESSMOR with
# the first-run password, start a second copy (it must hand over and end), open the calendar
# with F3, leave by the exit picture; then the login and logoff rows must be in HISTORICO.
set -euo pipefail
programa=${1:?caminho do calvira}
tmp=$(mktemp -d)
export TESSMOR_DIR=$tmp/root XDG_RUNTIME_DIR=$tmp/xdg
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
# Xvfb picks a free display itself and tells its number.
Xvfb -displayfd 5 -screen 0 1280x900x24 -nolisten tcp 5>"$tmp/tela" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$tmp/tela" ] && break; sleep 0.1; done
tela=$(tr -dc '0-9' < "$tmp/tela")
[ -n "$tela" ] || { echo "Xvfb nao subiu" >&2; exit 1; }
pid=""
termina() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap termina EXIT
export DISPLAY=":$tela"
for _ in $(seq 1 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

espera_janela() {  # a visible top-level window whose name holds $1; sanitizer builds are slow
  for _ in $(seq 1 300); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "janela '$1' nao apareceu" >&2
  return 1
}

"$programa" >"$tmp/saida.log" 2>&1 &
pid=$!
# No window manager: the keyboard follows the pointer, so keep it over the window.
espera_janela "Calvira 16"
sleep 0.5
xdotool mousemove 640 420 && sleep 0.2 && xdotool key alt+s
espera_janela "Marondo 16-013"
login=$(xdotool search --onlyvisible --name "Marondo 16-013" | head -1)
sleep 0.5
xdotool mousemove 640 420
xdotool type --delay 20 "tessmor"
xdotool key Return
xdotool type --delay 20 "1234"
xdotool key Return
sleep 0.2
xdotool key Return
# The main window has the login's caption: wait for a window that is not the login.
for _ in $(seq 1 300); do
  outras=$(xdotool search --onlyvisible --name "Marondo 16-013" 2>/dev/null | grep -vx "$login" || true)
  [ -n "$outras" ] && break
  sleep 0.1
done
[ -n "$outras" ] || { echo "a janela principal nao apareceu" >&2; exit 1; }
# Nothing maximises it here: the main window takes the whole screen itself.
eval "$(xdotool getwindowgeometry --shell "$(echo "$outras" | head -1)")"
[ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 900 ] ||
  { echo "a janela principal abriu em ${WIDTH}x${HEIGHT}, nao na tela toda" >&2; exit 1; }
# A second copy hands over to the first and ends at once, showing nothing of its own.
janelas=$(xdotool search --onlyvisible --name "" 2>/dev/null | wc -l)
timeout 10 "$programa" >/dev/null 2>&1 || { echo "a segunda copia nao terminou sozinha" >&2; exit 1; }
[ "$(xdotool search --onlyvisible --name "" 2>/dev/null | wc -l)" -eq "$janelas" ] ||
  { echo "a segunda copia abriu janela" >&2; exit 1; }
xdotool mousemove 400 80
# The window may still be mapping: press F3 until the calendar shows (a second F3 while it
# shows opens nothing).
for _ in $(seq 1 10); do
  xdotool key F3
  sleep 0.5
  xdotool search --onlyvisible --name "Calendario Tessmor" >/dev/null 2>&1 && break
done
espera_janela "Calendario Tessmor"
xdotool mousemove 640 450
for _ in $(seq 1 10); do
  xdotool key Return
  sleep 0.5
  xdotool search --onlyvisible --name "Calendario Tessmor" >/dev/null 2>&1 || break
done
# The exit picture, ninth of the tool bar.
for _ in $(seq 1 10); do
  xdotool mousemove 891 80 click 1
  for _ in $(seq 1 10); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null || break
done
if kill -0 "$pid" 2>/dev/null; then echo "o programa nao terminou" >&2; exit 1; fi
wait "$pid" || true
pid=""

linhas=$(isql-fb -q -user SYSDBA "$TESSMOR_DIR/Dorvel/TESSMARONDO16.FDB" <<< \
  "set heading off; select OPERADOR || '|' || ACAO from HISTORICO order by ID;")
echo "$linhas"
echo "$linhas" | grep -q "TESSMOR *|Entrou Programa" || { echo "sem a entrada" >&2; exit 1; }
echo "$linhas" | grep -q "TESSMOR *|Saiu Programa" || { echo "sem a saida" >&2; exit 1; }
echo "1 passed, 0 failed"
