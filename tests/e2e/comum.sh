# shellcheck shell=bash
# Shared by the scripts that drive the real program under Xvfb: a temporary folder ($tmp), a
# display of its own with no window manager, and waits for windows. Sourced, not run.
tmp=$(mktemp -d)
export XDG_RUNTIME_DIR=$tmp/xdg
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
# Xvfb picks a free display itself and tells its number. Without -noreset it resets whenever its
# last client leaves, and drops any client still in its handshake: each short xdotool call that
# polls for a window would then race the program's own connection while it starts.
Xvfb -displayfd 5 -screen 0 1280x900x24 -nolisten tcp -noreset 5>"$tmp/tela" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$tmp/tela" ] && break; sleep 0.1; done
tela=$(tr -dc '0-9' < "$tmp/tela")
[ -n "$tela" ] || { echo "Xvfb nao subiu" >&2; exit 1; }
pid=""
termina() {  # the script's status, or $1 when called from another trap
  local rc=${1:-$?}
  if [ "$rc" -ne 0 ] && [ -s "$tmp/saida.log" ]; then sed 's/^/programa: /' "$tmp/saida.log" >&2; fi
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap termina EXIT
export DISPLAY=":$tela"
# A loaded machine may take a while before the display answers.
for _ in $(seq 1 300); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getmouselocation >/dev/null 2>&1 || { echo "Xvfb nao responde" >&2; exit 1; }

espera_janela() {  # a visible top-level window whose name holds $1; sanitizer builds are slow
  for _ in $(seq 1 300); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "janela '$1' nao apareceu" >&2
  return 1
}

raiz=$(printf '%d' "$(xwininfo -root | awk '/Window id/ {print $4}')")
# The window the keys go to: the one the program gave the focus to (a box, a dialog), or with no
# window manager, once the focus went back to the root, the window under the pointer.
com_teclado() {
  local f
  f=$(xdotool getwindowfocus 2>/dev/null || true)
  if [ -z "$f" ] || [ "$f" = 1 ] || [ "$f" = "$raiz" ]; then
    f=$(xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p')
  fi
  [ "$f" != "$raiz" ] && xdotool search --onlyvisible --name "" 2>/dev/null | grep -qx "$f" &&
    echo "$f"
}

# Until the window $1 has the keyboard: a key or a click sent before is lost or lands on the
# window under it.
espera_teclado() {
  for _ in $(seq 1 300); do
    [ "$(com_teclado)" = "$1" ] && return 0
    sleep 0.1
  done
  echo "a janela $1 nao recebeu o teclado" >&2
  return 1
}

# The id of the visible window named $1 (any name when empty) once it has the keyboard.
janela_ativa() {
  local j
  for _ in $(seq 1 300); do
    j=$(com_teclado || true)
    if [ -n "$j" ] && xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -qx "$j"; then
      echo "$j"
      return 0
    fi
    sleep 0.1
  done
  echo "nenhuma janela '$1' com o teclado" >&2
  return 1
}

# Logs in as TESSMOR with the first-run password and waits for the main window, which has the
# login's caption: a window of that name that is not the login ($janela_principal).
entra_tessmor() {
  local login outras=""
  # No window manager: the keyboard may follow the pointer, so keep it over the window.
  xdotool mousemove 640 420
  login=$(janela_ativa "Marondo 16-013")
  # Enter goes from the name to the password and from it to the button, which the last presses.
  xdotool type --delay 20 "tessmor"
  xdotool key Return
  xdotool type --delay 20 "1234"
  xdotool key Return Return
  for _ in $(seq 1 300); do
    outras=$(xdotool search --onlyvisible --name "Marondo 16-013" 2>/dev/null | grep -vx "$login" || true)
    [ -n "$outras" ] && break
    sleep 0.1
  done
  [ -n "$outras" ] || { echo "a janela principal nao apareceu" >&2; return 1; }
  janela_principal=$(echo "$outras" | head -1)
  espera_teclado "$janela_principal"
}

espera_caixa() {  # the id of a message box of the program, once one shows
  local c
  for _ in $(seq 1 300); do
    c=$(xdotool search --onlyvisible --name '^Calvira 16$' 2>/dev/null | head -1)
    [ -n "$c" ] && { echo "$c"; return 0; }
    sleep 0.1
  done
  echo "a caixa de mensagem nao apareceu" >&2
  return 1
}

espera_sem_janela() {  # until the window $1 is gone
  for _ in $(seq 1 300); do
    xdotool search --onlyvisible --name "" 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  echo "a janela $1 nao fechou" >&2
  return 1
}

# OPERADOR|ACAO of every HISTORICO row of the local database, or of the one that isql's
# arguments ($@) name.
historico() {
  [ $# -gt 0 ] || set -- -user SYSDBA "$TESSMOR_DIR/Dorvel/TESSMARONDO16.FDB"
  isql-fb -q "$@" <<< "set heading off; select OPERADOR || '|' || ACAO from HISTORICO order by ID;"
}

# Does the xdotool command $1 (keys, a click) once the window that takes it has the keyboard,
# then waits for a window named $2: done once, it never opens a second one on a slow machine.
ate_janela() {
  janela_ativa "" >/dev/null || return 1
  # shellcheck disable=SC2086
  xdotool $1
  espera_janela "$2"
}
