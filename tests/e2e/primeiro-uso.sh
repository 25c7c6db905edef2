#!/usr/bin/env bash
# The real program on a fresh root under Xvfb: create the database, close the first-access help,
# log in as TESSMOR with the first-run password, start a second copy (it must hand over and end),
# open the calendar with F3, leave by the exit picture; then the login and logoff rows must be in
# HISTORICO, and Qt must not have found the runtime folder missing.
set -euo pipefail
programa=${1:?caminho do calvira}
source "$(dirname "$0")/comum.sh"
export TESSMOR_DIR=$tmp/root
# Started as from a console, with no runtime folder: the program makes its own, under $TMPDIR.
unset XDG_RUNTIME_DIR
export TMPDIR=$tmp

"$programa" >"$tmp/saida.log" 2>&1 &
pid=$!
# No window manager: the keyboard may follow the pointer, so keep it over the window.
xdotool mousemove 640 420
janela_ativa "Calvira 16" >/dev/null
xdotool key alt+s
# The first-access help, opened and closed by the mouse, gives the keyboard back to the login.
login=$(janela_ativa "Marondo 16-013")
# The login's frame, as window managers read it: a title bar and a border, no button on it.
moldura=$(xprop -id "$login" _MOTIF_WM_HINTS)
[[ "$moldura" == *"= 0x3, 0x4, 0xa, 0x0, 0x0" ]] ||
  { echo "a moldura do login nao e a de um dialogo sem botoes: $moldura" >&2; exit 1; }
ate_janela "mousemove 548 517 click 1" "Ajuda ao Primeiro acesso"
ajuda=$(janela_ativa "Ajuda ao Primeiro acesso")
xdotool mousemove 639 557 click 1
espera_sem_janela "$ajuda"
entra_tessmor
# Nothing maximises it here: the main window takes the whole screen itself.
eval "$(xdotool getwindowgeometry --shell "$janela_principal")"
[ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 900 ] ||
  { echo "a janela principal abriu em ${WIDTH}x${HEIGHT}, nao na tela toda" >&2; exit 1; }
# A second copy hands over to the first and ends at once, showing nothing of its own.
janelas=$(xdotool search --onlyvisible --name "" 2>/dev/null | wc -l)
timeout 10 "$programa" >/dev/null 2>&1 || { echo "a segunda copia nao terminou sozinha" >&2; exit 1; }
[ "$(xdotool search --onlyvisible --name "" 2>/dev/null | wc -l)" -eq "$janelas" ] ||
  { echo "a segunda copia abriu janela" >&2; exit 1; }
xdotool mousemove 400 80
ate_janela "key F3" "Calendario Tessmor"
xdotool mousemove 640 450
calendario=$(janela_ativa "Calendario Tessmor")
xdotool key Return
espera_sem_janela "$calendario"
# The exit picture, ninth of the tool bar.
espera_teclado "$janela_principal"
xdotool mousemove 891 80 click 1
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "o programa nao terminou" >&2; exit 1; fi
wait "$pid" || true
pid=""

! grep QStandardPaths "$tmp/saida.log" >&2 || { echo "o Qt reclamou da pasta de execucao" >&2; exit 1; }
[ "$(stat -c %a "$tmp/calvira-runtime-$(id -u)")" = 700 ] ||
  { echo "a pasta de execucao nao e so do usuario" >&2; exit 1; }

linhas=$(historico)
echo "$linhas"
echo "$linhas" | grep -q "TESSMOR *|Entrou Programa" || { echo "sem a entrada" >&2; exit 1; }
echo "$linhas" | grep -q "TESSMOR *|Saiu Programa" || { echo "sem a saida" >&2; exit 1; }
echo "1 passed, 0 failed"
